// The fades that run on their own: the title at start, the control hints on the first touches,
// a character's text following its `visible` flag, and the music coming up from its start volume.
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIText.h"
#include "game/GameComponents.h"
#include "game/flow/AudioFadeIn.h"
#include "game/flow/CanvasTitle.h"
#include "game/flow/ControlFader.h"
#include "game/flow/TextFader.h"
#include "game/flow/UIFader.h"
#include "game/rooms/StartInRoom.h"
#include "game/scenery/NPC.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;

namespace {

// The body runs after `h` is built, so a test that uses this fixture starts with an empty world
// and the game's component types already registered for templates and code alike.
struct Fades : ::testing::Test {
    Headless h;
    Fades() { registerGameComponents(); }

    // Makes an opaque, clickable group and a fader that points at it. The group is added first
    // because the fader's initialiser stores its address.
    UIFader& shown(const char* name) {
        auto& o = h.world.create(name);
        auto& group = o.add<UIGroup>([](UIGroup& g) {
            g.alpha = 1;
            g.interactable = true;
        });
        return o.add<UIFader>([&](UIFader& f) { f.uiElement = &group; });
    }
    // Reads the alpha through the fader's own pointer, so `uiElement` has to be set, as `shown`
    // does.
    static float alpha(UIFader& f) { return f.uiElement->alpha; }

    // Steps until `seconds` of game time have passed since `from`.
    void stepTo(double from, double seconds) {
        // Time is measured from `from` and not from the call, so several calls with the same start
        // do not add up. The 1e-9 absorbs rounding in the summed frame times; without it a target
        // of exactly 1 s could be missed by a frame. The count caps the wait.
        h.stepUntil([&] { return h.world.time.time + 1e-9 >= from + seconds; }, 100000);
    }
};

// The four faders are member initialisers, which run after the base constructor. The types are
// therefore registered and the world exists before the first `shown` call, and all four are ready
// when ControlFader takes their addresses.
struct Hints : Fades {
    UIFader& movement = shown("Movement Hint");
    UIFader& attack = shown("Attack Hint");
    UIFader& roll = shown("Roll Hint");
    UIFader& pause = shown("Pause Hint");
    Hints() {
        h.world.create("Hints").add<ControlFader>([&](ControlFader& c) {
            c.movement = &movement;
            c.attack = &attack;
            c.roll = &roll;
            c.pause = &pause;
        });
        // One frame with no finger down, so ControlFader is already running when a test's first
        // touch arrives.
        h.step();
    }
    std::vector<UIFader*> all() { return {&movement, &attack, &roll, &pause}; }
    // One frame with a finger on the screen; returns its game time.
    double tap() {
        // The finger is down for exactly one frame. The count drops back without a step, so the
        // time returned is that of the touched frame, which the tests use as the start of the
        // fade.
        h.input.setTouchCount(1);
        h.step();
        h.input.setTouchCount(0);
        return h.world.time.time;
    }
};

}  // namespace

TEST_F(Fades, TitleFadesAwayOnceTheGameStarts) {
    UIFader& title = shown("Title");
    title.object().add<CanvasTitle>();
    h.step();
    // Taken after the first step, since the fade begins in that frame. It runs evenly over 2 s: 1
    // - 1/2 = 0.5 after one second, and 0 after two.
    const double start = h.world.time.time;
    EXPECT_FALSE(title.uiElement->interactable);
    stepTo(start, 1);
    EXPECT_NEAR(alpha(title), 0.5f, 1e-4);
    stepTo(start, 2);
    EXPECT_EQ(alpha(title), 0);
    EXPECT_TRUE(title.finished);
}

// The shipped title takes 2.5 s to fade: a game begun sooner must not play under it.
TEST(GameTitle, PlayBegunBeforeItHasFadedShowsItNoMoreThanTheClosingMainMenu) {
    struct Route {
        const char* name;
        std::function<void(testing_support::ShippedGame&)> begin;
    };
    const Route routes[] = {
        {"Start Game at once", [](testing_support::ShippedGame& g) { ASSERT_TRUE(g.click("Start Game")); }},
        {"play begun straight in a room", [](testing_support::ShippedGame& g) { startPlayIn(g.h.world, "Room 2"); }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        testing_support::ShippedGame g;
        auto& title = SceneObject::findObject(g.h.world.require("Canvas"), "Game Title")->require<UIGroup>();
        // Keeps the comparison below meaningful: a title that was already gone would pass it
        // without play having hidden anything.
        ASSERT_GT(title.alpha, 0.9f) << "still showing when play begins";
        r.begin(g);
        // The menu is looked up afresh each time. Once it can no longer be found it counts as
        // alpha 0, and the title must then be at 0 too.
        auto menuAlpha = [&] {
            SceneObject* menu = g.h.world.find("Main_menu");
            return menu ? menu->require<UIGroup>().alpha : 0.0f;
        };
        int inPlay = 0;
        for (int f = 0; f < 180; ++f) {  // past the title's own fade
            const float menuDrawn = menuAlpha();  // as the next frame draws it, before its fade steps on
            g.h.step();
            // Frames before play begins are not compared. `inPlay` counts those that are, and the
            // check after the loop fails if play came too late or not at all.
            if (g.state() != GameState::InGame) continue;
            ++inPlay;
            EXPECT_LE(title.alpha, menuDrawn) << f;
            // Frame 40 is about 0.7 s in. The title's own 2.5 s fade would still leave it near
            // 0.7, so a zero here can only come from following the menu.
            if (f == 40) {
                EXPECT_EQ(title.alpha, 0) << "gone with the menu's half-second fade";
            }
        }
        EXPECT_GT(inPlay, 100);
    }
}

TEST_F(Hints, TapFadesThemSecondTapBeforeTheEndRestartsThemTapAfterDoesNothing) {
    const double first = tap();
    for (auto* hint : all()) EXPECT_FALSE(hint->uiElement->interactable);
    stepTo(first, 1);
    for (auto* hint : all()) EXPECT_NEAR(alpha(*hint), 0.5f, 1e-4) << hint->object().name;

    // This tap comes one second into a two-second fade, so the hints are not finished yet and
    // start again from full.
    const double second = tap();
    for (auto* hint : all()) EXPECT_EQ(alpha(*hint), 1) << "back to full: " << hint->object().name;
    // It is now about 2.5 s since the first tap and 1.5 s since the second. The first fade-out has
    // run its 2 s and set `finished`, while the alpha follows the restart: 1 - 1.5/2 = 0.25. So
    // `finished` can be true while a hint is still visible.
    stepTo(second, 1.5);
    for (auto* hint : all()) {
        EXPECT_TRUE(hint->finished) << "the first fade-out has ended";
        EXPECT_NEAR(alpha(*hint), 0.25f, 1e-4) << "the restart sets the pace: " << hint->object().name;
    }
    stepTo(second, 2);
    for (auto* hint : all()) EXPECT_EQ(alpha(*hint), 0) << hint->object().name;

    // With `finished` set, a touch no longer restarts anything. Half a second of frames would show
    // a hint coming back.
    tap();
    h.step(30);
    for (auto* hint : all()) {
        EXPECT_EQ(alpha(*hint), 0) << hint->object().name;
        EXPECT_TRUE(hint->finished) << hint->object().name;
    }
}

// A held finger restarts the fade each frame, which keeps the alpha near 1 until the very first
// fade-out ends at 2 s and sets `finished`. From then on the last restart runs out undisturbed:
// about 0.5 at 3 s and 0 shortly after 4 s.
TEST_F(Hints, HeldFingerKeepsThemUpForAFadeThenTheyFadeAnyway) {
    h.input.setTouchCount(1);
    h.step();
    const double start = h.world.time.time;
    stepTo(start, 1.9);
    for (auto* hint : all()) EXPECT_GT(alpha(*hint), 0.98f) << hint->object().name;
    stepTo(start, 3);
    // A frame changes the alpha by about 1/120, so the tolerance allows for a last restart that is
    // a frame or two off.
    for (auto* hint : all()) EXPECT_NEAR(alpha(*hint), 0.5f, 0.02f) << hint->object().name;
    stepTo(start, 4.1);
    for (auto* hint : all()) EXPECT_EQ(alpha(*hint), 0) << hint->object().name;
}

TEST_F(Hints, OnlyTouchesCountAndAFinishedHintNeverFades) {
    h.input.keyDown("Space");
    h.input.pointerDown(Input::mousePointer, {100, 100});
    h.step(30);
    h.input.keyUp("Space");
    h.input.pointerUp(Input::mousePointer, {100, 100});
    for (auto* hint : all()) {
        EXPECT_EQ(alpha(*hint), 1) << hint->object().name;
        EXPECT_FALSE(hint->finished) << hint->object().name;
    }

    // Only this hint is marked by hand, so one tap must skip it and still fade the others. That it
    // stays interactable shows no fade was even begun on it.
    attack.finished = true;
    const double at = tap();
    stepTo(at, 2);
    EXPECT_EQ(alpha(attack), 1);
    EXPECT_TRUE(attack.uiElement->interactable);
    EXPECT_EQ(alpha(movement), 0);
    EXPECT_EQ(alpha(roll), 0);
}

TEST_F(Fades, CharacterTextFollowsItsVisibleFlagAndIsHiddenFromTheStart) {
    SceneObject& hermit = h.world.templates().instantiate("Prefabs/NPC", Vec3{0, 0, 0});
    auto& npc = hermit.require<NPC>();
    auto& label = *hermit.getInChildren<WorldText>();
    auto& animator = label.object().require<Animator>();
    h.step();
    EXPECT_EQ(label.color.a, 0);

    // The flag reaches the animator within one frame; the colour follows over the animation, part
    // way after 15 frames and full by 45.
    npc.visible = true;
    h.step();
    EXPECT_TRUE(animator.getBool("IsTriggered"));
    h.step(14);
    EXPECT_GT(label.color.a, 0.2f);
    EXPECT_LT(label.color.a, 0.8f);
    h.step(30);
    EXPECT_EQ(label.color.a, 1);

    npc.visible = false;
    h.step();
    EXPECT_FALSE(animator.getBool("IsTriggered"));
    h.step(45);
    EXPECT_EQ(label.color.a, 0);
}

// The sign stands alone, with no NPC for its text to follow. TextFader has to cope with that and
// leave the text transparent.
TEST_F(Fades, TextWithNoCharacterStaysHidden) {
    auto& o = h.world.create("Sign");
    auto& label = o.add<WorldText>([](WorldText& t) { t.text = "hello"; });
    o.add<Animator>([](Animator& a) { a.controller = {"npc_text"}; });
    o.add<TextFader>();
    h.step(60);
    EXPECT_EQ(label.color.a, 0);
}

TEST_F(Fades, MusicRisesByASmallStepEachFrameUntilLoudEnough) {
    // Frames of rising counted from the one the fade is created in.
    struct Case { float from; int frames; };
    // The step is 0.0005 a frame. From 0.2 the volume needs 0.25, which is 500 steps on paper, but
    // the float sum ends just short of 0.45 and takes one more: 0.2 + 501 * 0.0005 = 0.4505. From
    // 0 it takes 901 steps and ends at the same value.
    for (auto [from, frames] : {Case{0.2f, 501}, {0, 901}, {0.45f, 0}, {0.7f, 0}}) {
        auto& o = h.world.create("Music");
        auto& music = o.add<AudioSource>([&](AudioSource& s) { s.volume = from; });
        o.add<AudioFadeIn>([&](AudioFadeIn& f) { f.music = &music; });
        if (frames > 0) {
            // Creating the fade already made the first step, so `frames - 2` more leave it one
            // step short of the last.
            h.step(frames - 2);
            EXPECT_LT(music.volume, 0.45f) << "from " << from;
            h.step();
            EXPECT_GE(music.volume, 0.45f) << "from " << from;
            EXPECT_NEAR(music.volume, 0.4505f, 1e-5) << "from " << from;
        }
        const float settled = music.volume;
        h.step(60);
        EXPECT_EQ(music.volume, settled) << "from " << from;
        // A start of exactly 0.45 counts as loud enough, so the limit is tested before the first
        // step is added.
        if (frames == 0) {
            EXPECT_EQ(music.volume, from) << "a source already loud enough is left alone";
        }
        h.world.destroy(o);
        // Lets the destroy take effect before the next case makes its own source and fade.
        h.step();
    }
}

// The source and the fade sit on different objects, so the fade outlives its source. From 0 it
// would rise for some 900 frames, so after ten it is still at work when the source goes. It must
// end its sequence and not merely stay quiet.
TEST_F(Fades, MusicFadeWhoseSourceGoesJustStops) {
    auto& player = h.world.create("Music Player");
    auto& music = player.add<AudioSource>([](AudioSource& s) { s.volume = 0; });
    h.world.create("Fade").add<AudioFadeIn>([&](AudioFadeIn& f) { f.music = &music; });
    h.step(10);
    LogCapture log;
    h.world.destroy(player);
    h.step(10);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(h.world.runningSequences(), 0);
}
