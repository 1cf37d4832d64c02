// UIFader in a headless world at 60 frames per second: fades write the alpha at the end of every
// frame from game time, and the one `finished` flag tells of the last fade to start or end.
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/ui/UIGroup.h"
#include "game/flow/UIFader.h"

using namespace engine;
using game::UIFader;

namespace {

// The group is handed over in the setup callback of `add`, so it must be declared before the fader
// that takes its address.
struct Fader : ::testing::Test {
    Headless h;
    SceneObject& menu = h.world.create("Menu");
    UIGroup& group = menu.add<UIGroup>();
    UIFader& fader = menu.add<UIFader>([this](UIFader& f) { f.uiElement = &group; });
};

}  // namespace

TEST_F(Fader, FadeInStartsFromZeroWhateverTheAlphaAndRisesOverLerpTime) {
    group.alpha = 0.6f;
    group.interactable = group.blocksPointer = false;
    fader.FadeIn();
    EXPECT_EQ(group.alpha, 0);
    EXPECT_TRUE(group.interactable);
    EXPECT_TRUE(group.blocksPointer);
    EXPECT_FALSE(fader.finished);
    // Without an argument the fade lasts 2 seconds, which is 120 frames here: frame 60 expects an
    // alpha of 0.5. The loop stops at frame 119 so that the exact end value and the flag can be
    // checked on their own.
    for (int frame = 1; frame < 120; ++frame) {
        h.step();
        ASSERT_NEAR(group.alpha, frame / 120.0f, 1e-5) << "frame " << frame;
        ASSERT_FALSE(fader.finished) << "frame " << frame;
    }
    h.step();
    EXPECT_EQ(group.alpha, 1) << "the last step writes the end value exactly";
    EXPECT_TRUE(fader.finished);
}

TEST_F(Fader, FadeOutSwitchesTheGroupOffAtOnceInBothForms) {
    for (bool withSpeed : {false, true}) {
        group.alpha = 0.3f;
        group.interactable = group.blocksPointer = true;
        // Set by hand so that the check below proves the call itself clears the flag.
        fader.finished = true;
        if (withSpeed) fader.FadeOut(0.5f);
        else fader.FadeOut();
        EXPECT_FALSE(fader.finished) << withSpeed;
        EXPECT_FALSE(group.interactable) << withSpeed;
        EXPECT_FALSE(group.blocksPointer) << withSpeed;
        EXPECT_EQ(group.alpha, 1) << withSpeed;
        // Each form runs to its end first, since a fade still going would write its alpha into the
        // next pass.
        h.stepUntil([&] { return fader.finished; });
    }
}

TEST_F(Fader, AFadeEndsAtTheFirstFrameItsDurationHasPassed) {
    fader.FadeOut(0.3f);
    h.step(17);  // 0.283 s
    EXPECT_FALSE(fader.finished);
    EXPECT_GT(group.alpha, 0);
    h.step();  // 0.3 s
    EXPECT_TRUE(fader.finished);
    EXPECT_EQ(group.alpha, 0);
}

TEST_F(Fader, OverlappingFadesShareTheFinishedFlagAndTheLastToEndWins) {
    fader.FadeOut(1);
    h.step(30);  // 0.5 s
    fader.FadeIn(0.3f);
    EXPECT_TRUE(group.interactable) << "from the second call on";
    EXPECT_EQ(h.world.runningSequences(), 2) << "neither cancels the other";
    h.step(17);
    EXPECT_FALSE(fader.finished);
    h.step();  // 0.8 s: the fade-in ends
    EXPECT_TRUE(fader.finished);
    // At 0.8 s the fade-out alone would give 0.2. Reading 1 shows that the fade started later also
    // writes later within the frame.
    EXPECT_EQ(group.alpha, 1);
    h.step(11);
    // The fade-out has now run 30 + 17 + 1 + 11 = 59 of its 60 frames. With the fade-in gone, its
    // value is no longer written over, and the alpha falls from 1 to about 0.017.
    EXPECT_NEAR(group.alpha, 1 - 59 / 60.0f, 1e-5) << "the fade-out still writes";
    h.step();  // 1 s: the fade-out ends last
    EXPECT_EQ(group.alpha, 0);
    // The flag has been true since 0.8 s although the fade-out ran on until 1 s, so a true value
    // does not mean that nothing is fading.
    EXPECT_TRUE(fader.finished);
    EXPECT_TRUE(group.interactable) << "the flags were set by the calls, not by the ends";
    EXPECT_EQ(h.world.runningSequences(), 0);
}

TEST_F(Fader, ADurationOfZeroOrLessEndsAtOnce) {
    for (float speed : {0.0f, -1.0f}) {
        group.alpha = 0.5f;
        fader.FadeIn(speed);
        // No frame has been stepped: the end value and the flag are written inside the call, and
        // no sequence stays behind.
        EXPECT_EQ(group.alpha, 1) << speed;
        EXPECT_TRUE(fader.finished) << speed;
        EXPECT_EQ(h.world.runningSequences(), 0) << speed;
    }
}

TEST_F(Fader, WithoutAGroupItThrowsAndStartsNothing) {
    fader.uiElement = nullptr;
    EXPECT_THROW(fader.FadeIn(), MissingObject);
    EXPECT_EQ(h.world.runningSequences(), 0);
}

TEST_F(Fader, DeactivatingTheObjectStopsItsFades) {
    fader.FadeIn(1);
    h.step(30);
    menu.setActive(false);
    // About half way through the one-second fade. The alpha stays there and the flag stays false,
    // so code that waits for `finished` would wait on after the menu is closed.
    float held = group.alpha;
    h.step(60);
    EXPECT_EQ(group.alpha, held);
    EXPECT_FALSE(fader.finished);
}
