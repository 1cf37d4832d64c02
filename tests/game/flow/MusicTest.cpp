// The music through the shipped game: which theme plays where, that the cave theme carries from
// room to room without starting over, and that the options menu finds it and sets its volume.
#include "engine/ui/UISlider.h"
#include "game/flow/AudioFadeIn.h"
#include "game/menus/OptionsMenu.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;
using testing_support::ShippedGame;

TEST(Music, TitleThemeOnTheTitleThenTheCaveThemeCarriedThroughEveryRoomThenTheBossTheme) {
    ShippedGame g;
    EXPECT_EQ(g.musicClip(), "title_theme");
    EXPECT_TRUE(g.music().isPlaying());
    EXPECT_TRUE(g.music().loop);
    // It comes up from silence a small step each frame.
    const float before = g.music().volume;
    EXPECT_LT(before, 0.01f);
    g.h.step();
    EXPECT_NEAR(g.music().volume - before, AudioFadeIn::stepPerFrame, 1e-6);

    g.startPlaying();
    EXPECT_EQ(g.musicClip(), "cave_theme");
    const int plays = g.music().playCount();
    struct Door { const char* room; int id; };
    for (auto [room, id] : {Door{"Room 2", 12}, {"Room 3", 23}, {"Room 2", 32}, {"Room 1", 21}, {"Room 2", 12}}) {
        g.walkInto(room, id);
        EXPECT_EQ(g.musicClip(), "cave_theme") << room;
        EXPECT_TRUE(g.music().isPlaying()) << room;
        EXPECT_EQ(g.music().playCount(), plays) << "started over in " << room;
        EXPECT_EQ(g.musicPlaying(), 1) << room;
    }

    g.walkInto("Room 9", 89);
    EXPECT_EQ(g.musicClip(), "boss_theme");
    g.walkInto("Room 8", 98);
    EXPECT_EQ(g.musicClip(), "cave_theme");
}

TEST(Music, MenusOverPlayKeepTheThemeThatPlays) {
    ShippedGame g;
    g.startPlaying();
    g.walkInto("Room 9", 89);
    const int plays = g.music().playCount();
    g.press("Escape");
    g.h.step(30);
    ASSERT_EQ(g.state(), GameState::PauseMenu);
    EXPECT_TRUE(g.click("Pause Options"));
    g.h.step(30);
    ASSERT_EQ(g.state(), GameState::OptionsMenu);
    EXPECT_EQ(g.musicClip(), "boss_theme");
    EXPECT_EQ(g.music().playCount(), plays);
}

TEST(Music, TheOptionsMenuSliderFollowsTheFadeAndSetsTheVolumeForEveryTheme) {
    ShippedGame g;
    g.h.step(100);
    ASSERT_TRUE(g.click("Options"));
    g.h.step(2);
    auto* slider = GameManager::FindObject(g.h.world.require("Canvas"), "Music Slider")->get<UISlider>();
    ASSERT_NE(slider, nullptr);
    // The slider reads the volume once a frame, the fade may come after it in that frame.
    const float oneStep = AudioFadeIn::stepPerFrame * 1.01f;
    EXPECT_NEAR(slider->value, g.music().volume, oneStep);
    const float early = slider->value;
    g.h.step(30);
    EXPECT_GT(slider->value, early) << "it follows the fade-in";
    EXPECT_NEAR(slider->value, g.music().volume, oneStep);

    slider->setValue(0.1f);  // the player drags it
    EXPECT_FLOAT_EQ(g.music().volume, 0.1f);
    g.h.step(30);
    EXPECT_FLOAT_EQ(g.music().volume, 0.1f) << "the fade leaves the player's choice alone";

    g.h.world.require("Options_menu").require<OptionsMenu>().closeMenu(false);
    g.h.step(30);
    g.startPlaying();
    g.walkInto("Room 9", 89);
    EXPECT_EQ(g.musicClip(), "boss_theme");
    EXPECT_FLOAT_EQ(g.music().volume, 0.1f) << "a new theme keeps the volume";
}
