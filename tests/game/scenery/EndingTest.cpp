// The end of the shipped game: the boss falls, the hermit speaks, the light returns, the thank-you
// shows the time played, the title follows, and the save file is left as it was.
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIText.h"
#include "game/enemies/Boss.h"
#include "game/flow/MusicPlayer.h"
#include "game/flow/PlayClock.h"
#include "game/menus/MainMenu.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/scenery/Ending.h"
#include "game/scenery/NPC.h"
#include "game/state/Checkpoints.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a deleted save also fails the comparison with the saved text.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// In the boss's room with the boss alive, a save file from an earlier checkpoint on disk.
struct BossRoom : testing_support::ShippedGame {
    const std::string saved = "{\"an\": \"earlier checkpoint\"}";

    BossRoom() {
        startPlaying();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the walk into the boss's room. Any save made later would replace it and show up in the
        // comparison.
        std::ofstream(dataDir / "savefile.json") << saved;
        walkInto("Room 9", 89);
    }

    Ending& ending() { return h.world.require("Cut Scene").require<Ending>(); }
    CameraController& camera() { return h.world.require("Main Camera").require<CameraController>(); }
    // Looked up afresh on each call and not kept, because the ending creates and removes the
    // screen while a test runs. A null result is how the tests see that it is gone.
    SceneObject* screen() { return GameManager::FindObject(h.world.require("Canvas"), "Ending Screen"); }
    std::string screenText(const char* part) {
        SceneObject* o = screen() ? GameManager::FindObject(*screen(), part) : nullptr;
        auto* t = o ? o->getInChildren<UIText>(true) : nullptr;
        return t ? t->text : "";
    }
    float screenAlpha(const char* part) {
        SceneObject* o = screen() ? GameManager::FindObject(*screen(), part) : nullptr;
        // -1 lies outside the 0 to 1 range of an alpha, so a missing screen or part cannot pass
        // for one that is present but fully faded out.
        return o ? o->require<UIGroup>().alpha : -1;
    }
    // The player's last blow, as the sword deals it.
    double killBoss() {
        // With its health set to exactly the player's damage, one hit brings the boss to 0 through
        // the ordinary Hit path. The roll is cleared first so that the blow does not meet it in
        // mid-roll. The returned time is the zero point from which the ending's length is
        // measured.
        Enemy* boss = livingBoss(h.world);
        EXPECT_NE(boss, nullptr);
        if (!boss) return 0;
        boss->hp = h.world.requireFirst<Player>().dmg;
        boss->isRolling = false;
        boss->Hit();
        return h.world.time.time;
    }
    // The cast cuts off fractions, so half a frame is added to round to the nearest one. A product
    // that lands a hair under 42 still gives 42 frames, not 41.
    void stepSeconds(double s) { h.step(static_cast<int>(s * 60 + 0.5)); }
};

// BossRoom is kept apart from the gtest base so that a plain TEST can build several of them in a
// loop, each a game of its own.
struct TheEnd : ::testing::Test, BossRoom {};

}  // namespace

TEST(PlayClock, CountsPlayNotMenusAndReadsAsMinutesAndSeconds) {
    struct Case { float seconds; const char* text; };
    // Fractions are cut, not rounded: 59.9 s stays 0:59. From an hour on, the minutes take two
    // digits: 3729 is 3600 + 2 * 60 + 9, so 1:02:09. Negative time reads as zero.
    for (auto [seconds, text] : {Case{0, "0:00"}, {59.9f, "0:59"}, {65, "1:05"}, {3599, "59:59"}, {3729, "1:02:09"},
                                 {-3, "0:00"}}) {
        EXPECT_EQ(PlayClock::format(seconds), text) << seconds;
    }
    testing_support::ShippedGame g;
    auto& clock = g.h.world.requireFirst<PlayClock>();
    g.h.step(120);
    EXPECT_EQ(clock.secondsPlayed, 0) << "the title is not play";
    g.startPlaying();
    EXPECT_NEAR(clock.secondsPlayed, 1, 0.05);
    g.press("Escape");
    // Read after the key press, so the frames the press itself took are already in it. From here
    // on the clock must not move at all, hence the exact comparison.
    const float paused = clock.secondsPlayed;
    g.h.step(120);
    EXPECT_EQ(clock.secondsPlayed, paused);
}

TEST_F(TheEnd, TheBossFallsTheHermitSpeaksTheLightReturnsThanksThenTheTitle) {
    EXPECT_EQ(musicClip(), "boss_theme");
    h.world.requireFirst<PlayClock>().secondsPlayed = 754;  // 12:34 of play so far
    const double fell = killBoss();
    h.step(2);
    EXPECT_TRUE(ending().isPlaying);
    EXPECT_EQ(state(), GameState::Transition);
    EXPECT_FALSE(player().require<RigidBody>().simulated()) << "play stops";
    stepSeconds(MusicPlayer::settleSeconds);
    EXPECT_EQ(musicClip(), "cave_theme") << "the boss's theme ends with it";

    // The hermit speaks over his own head, the camera on him.
    stepSeconds(Ending::afterTheFall - MusicPlayer::settleSeconds);
    // The wait before this takes off the settle time already spent, so the total since the blow is
    // afterTheFall plus the two frames stepped at the start. Those two frames keep the following
    // checks just past the moment they test.
    auto* hermit = h.world.findFirst<NPC>();
    ASSERT_NE(hermit, nullptr);
    EXPECT_EQ(camera().target, &hermit->object());
    EXPECT_TRUE(hermit->visible);
    EXPECT_EQ(hermit->object().getInChildren<WorldText>(true)->text, ending().words.front());
    stepSeconds(Ending::lineSeconds);
    // One line's time moves from the first entry to the last, so the checks and the total further
    // down rely on the hermit having two lines.
    EXPECT_EQ(hermit->object().getInChildren<WorldText>(true)->text, ending().words.back());
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screenAlpha("Light"), 0);

    // The light comes back, with the title's theme.
    stepSeconds(Ending::lineSeconds);
    EXPECT_FALSE(hermit->visible);
    stepSeconds(MusicPlayer::settleSeconds);
    EXPECT_EQ(musicClip(), "title_theme");
    // Half the fade less the settle time already used puts the check near the middle, where an
    // even fade stands at about 0.5. The bounds of 0.3 and 0.7 catch a light that jumps straight
    // to full or has hardly begun.
    stepSeconds(Ending::lightSeconds / 2 - MusicPlayer::settleSeconds);
    EXPECT_GT(screenAlpha("Light"), 0.3f);
    EXPECT_LT(screenAlpha("Light"), 0.7f);
    stepSeconds(Ending::lightSeconds / 2 + 1);
    EXPECT_EQ(screenAlpha("Light"), 1);
    EXPECT_EQ(screenText("Thank You"), "Thank you for playing Deepcave");
    EXPECT_EQ(screenText("Time Played"), "Time played: 12:34") << "until the boss fell, not through the scene";
    EXPECT_EQ(screenAlpha("Thanks"), 1);
    EXPECT_EQ(state(), GameState::Transition);

    // Then the title, in its mode for a game under way; the screen goes.
    const double shown = Ending::afterTheFall + 2 * Ending::lineSeconds + Ending::lightSeconds + Ending::thanksSeconds +
                         Ending::thanksOutSeconds;
    // One title at a time: the thank-you's goes before the title screen's comes.
    auto& title = *GameManager::FindObject(h.world.require("Canvas"), "Main_menu");
    auto titleShows = [&] { return title.activeInHierarchy() && title.require<UIGroup>().alpha > 0; };
    // The thank-you is visible only if both its own alpha and that of the whole screen are above
    // 0. The null check comes first because the screen is removed while this is still being
    // called.
    auto thanksShows = [&] { return screen() && screenAlpha("Thanks") > 0 && screen()->require<UIGroup>().alpha > 0; };
    // The predicate runs between frames, so the overlap check inside it covers the whole wait, not
    // just its end. The limit is the ending's full length though part of it has passed, which
    // leaves ample room; the time check after it is the strict one.
    EXPECT_TRUE(h.stepUntil([&] {
        EXPECT_FALSE(titleShows() && thanksShows()) << "frame " << h.world.time.frameCount;
        return state() == GameState::MainMenu;
    }, static_cast<int>(shown * 60)));
    EXPECT_NEAR(h.world.time.time - fell, shown, 0.1);
    EXPECT_EQ(h.world.require("Main_menu").require<MainMenu>().previousMenu, "Pause_menu");
    EXPECT_EQ(camera().target, &player());
    EXPECT_FALSE(ending().isPlaying);
    // Stepped one frame at a time, not with stepSeconds, so that a single frame showing both
    // titles is caught while the old screen goes and the menu comes up.
    for (int frame = 0; frame < static_cast<int>((Ending::toTitleSeconds + 0.2) * 60); ++frame) {
        h.step();
        EXPECT_FALSE(titleShows() && thanksShows()) << "frame " << h.world.time.frameCount;
    }
    EXPECT_TRUE(titleShows());
    EXPECT_EQ(screen(), nullptr) << "nothing is left over the title";
    EXPECT_EQ(musicClip(), "title_theme");
    EXPECT_EQ(fileText(dataDir / "savefile.json"), saved) << "the ending saves nothing";

    // Return walks back into the quiet cave; the ending does not come again.
    EXPECT_TRUE(click("Return"));
    stepSeconds(3);
    EXPECT_EQ(state(), GameState::InGame);
    EXPECT_TRUE(player().require<RigidBody>().simulated());
    EXPECT_EQ(musicClip(), "cave_theme");
    EXPECT_FALSE(ending().isPlaying);
}

TEST_F(TheEnd, NoEndingWhileTheBossLivesOrWhenThePlayerFellWithIt) {
    stepSeconds(1);
    EXPECT_FALSE(ending().isPlaying);
    auto& me = h.world.requireFirst<Player>();
    // The player has to be dead before the blow lands. The other way round, the ending could begin
    // in between and the case would not be tested.
    me.isDead = true;
    killBoss();
    stepSeconds(1);
    EXPECT_FALSE(ending().isPlaying) << "the death menu's checkpoint comes first";
    EXPECT_EQ(screen(), nullptr);
}

TEST_F(TheEnd, TheRoomEnteredAgainWithItsBossDeadHasNoEnding) {
    killBoss();
    ASSERT_TRUE(h.stepUntil([&] { return state() == GameState::MainMenu; }, 60 * 30));
    stepSeconds(Ending::toTitleSeconds + 0.2);
    EXPECT_TRUE(click("Return"));
    stepSeconds(1);
    walkInto("Room 8", 98);
    // Counted after leaving and before coming back. The clip name alone would not show a restart
    // of the cave theme, but an unchanged count proves that nothing was started.
    const int plays = music().playCount();
    walkInto("Room 9", 89);
    EXPECT_EQ(livingBoss(h.world), nullptr) << "the room remembers its corpse";
    stepSeconds(3);
    EXPECT_FALSE(ending().isPlaying);
    EXPECT_EQ(musicClip(), "cave_theme");
    EXPECT_EQ(music().playCount(), plays) << "the cave theme carries on";
}

TEST_F(TheEnd, AnEndingCutShortStillHandsPlayBack) {
    killBoss();
    stepSeconds(Ending::afterTheFall + 1);
    ASSERT_NE(screen(), nullptr);
    // Switching the object off, not destroying it, must also end the scene: within two frames the
    // screen is gone and play resumes in the room, without passing through the title.
    h.world.require("Cut Scene").setActive(false);
    h.step(2);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(state(), GameState::InGame);
    EXPECT_TRUE(player().require<RigidBody>().simulated());
}

TEST_F(TheEnd, AScreenThatCannotBeShownIsReportedAndTheTitleStillFollows) {
    ending().screen = {"Prefabs/UI/No Such Screen"};
    LogCapture log;
    killBoss();
    const double shown = Ending::afterTheFall + 2 * Ending::lineSeconds + Ending::lightSeconds + Ending::thanksSeconds +
                         Ending::thanksOutSeconds;
    // The limit is the usual length plus ten frames, so a missing screen must not make the ending
    // stall or wait longer. The single error expected below means the failure is reported once,
    // not at each stage that would have used the screen.
    EXPECT_TRUE(h.stepUntil([&] { return state() == GameState::MainMenu; }, static_cast<int>(shown * 60) + 10));
    EXPECT_EQ(screen(), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors().front().find("No Such Screen"), std::string::npos) << log.errors().front();
}

// The light fades out over the title for a second and a half, drawn over every cover: a new game
// or a load begun at once must not come up under it.
TEST(TheEndsLight, ANewGameOrALoadBegunAsTheTitleComesIsNotVeiledByIt) {
    for (const char* begin : {"Start Game", "Load Game"}) {
        SCOPED_TRACE(begin);
        BossRoom t;
        // The fixture's file is not a save the game can load, so a real checkpoint is saved over
        // it before the boss falls.
        if (std::string(begin) == "Load Game") createCheckPoint(std::make_shared<Checkpoint>(), t.player(), true);
        t.killBoss();
        ASSERT_TRUE(t.h.stepUntil([&] { return t.state() == GameState::MainMenu; }, 60 * 30));
        t.h.step(5);  // the menu's buttons follow the save file from its first physics step
        ASSERT_NE(t.screen(), nullptr);
        ASSERT_TRUE(t.click(begin));
        if (std::string(begin) == "Start Game") {
            ASSERT_TRUE(t.click("Confirm New Game"));
        }
        // The ref follows this one object, so it turns empty when the old room goes even if the
        // new room brings a Tilemap of the same name.
        ObjectRef room = t.h.world.find("Tilemap");
        ASSERT_TRUE(t.h.stepUntil([&] { return !room; }, 120)) << "the room is replaced";
        // 90 frames are the 1.5 s the light would take to fade. The check comes before the step so
        // that the frame on which the room was replaced is covered too.
        for (int f = 0; f < 90; ++f) {
            EXPECT_TRUE(t.screen() == nullptr || !t.screen()->activeInHierarchy()) << f;
            t.h.step();
        }
        EXPECT_EQ(t.state(), GameState::InGame);
    }
}
