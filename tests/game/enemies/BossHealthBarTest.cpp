// The boss's bar in the shipped boss room: it comes with the boss's waking, loses a twentieth of
// its length to each sword blow (200 hp, the sword's 10), and goes with the boss.
#include <gtest/gtest.h>

#include "engine/ui/UIGroup.h"
#include "engine/ui/UIRect.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossHealthBar.h"
#include "game/player/Player.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;

namespace {

struct BossBar : ::testing::Test, testing_support::ShippedGame {
    BossBar() {
        startPlaying();
        walkInto("Room 9", 89);
    }
    // Within the boss's reach: it wakes.
    void approach() {
        const Vec3 at = boss().object().position();
        player().setPosition({at.x - 6, at.y, 0});
    }
    SceneObject& bar() { return h.world.require("Boss Bar"); }
    float alpha() { return bar().require<UIGroup>().alpha; }
    float fillWidth() { return h.world.require("Boss Bar Fill").require<UIRect>().size.x; }
    float lostWidth() { return h.world.require("Boss Bar Lost").require<UIRect>().size.x; }
    Enemy& boss() {
        Enemy* b = livingBoss(h.world);
        if (!b) throw MissingObject("the living boss");
        return *b;
    }
    void blow() {
        boss().isRolling = false;
        boss().Hit();
        h.step();
    }
};

}  // namespace

TEST_F(BossBar, ComesWithTheBossAndLosesATwentiethToEachBlow) {
    h.step(60);
    EXPECT_FLOAT_EQ(alpha(), 0) << "not while the boss sleeps, the player far off";
    approach();
    EXPECT_TRUE(h.stepUntil([&] { return alpha() == 1; }, 60 * 6)) << "shown once the boss is awake";
    EXPECT_FLOAT_EQ(boss().hp, 200);
    EXPECT_FLOAT_EQ(fillWidth(), 236);
    blow();
    EXPECT_NEAR(fillWidth(), 236 * 19 / 20.0f, 0.01f);
    EXPECT_FLOAT_EQ(lostWidth(), 236) << "the part the blow took stays lit";
    h.step(60);
    EXPECT_NEAR(lostWidth(), fillWidth(), 0.01f) << "and then drains to the health left";
    for (int i = 0; i < 9; ++i) blow();
    EXPECT_NEAR(fillWidth(), 118, 0.01f) << "ten blows, half the bar";
    for (int i = 0; i < 9; ++i) blow();
    EXPECT_NEAR(fillWidth(), 236 / 20.0f, 0.01f) << "one blow left";
    EXPECT_FLOAT_EQ(alpha(), 1);
    blow();
    EXPECT_EQ(livingBoss(h.world), nullptr);
    EXPECT_FLOAT_EQ(fillWidth(), 0);
    h.step(30);
    EXPECT_FLOAT_EQ(alpha(), 0) << "gone with the boss";
}

// The bar measures against the boss's template, so a boss rebuilt from the room's memory with the
// health it had shows what is left of 200, and the bar goes when its room does.
TEST_F(BossBar, ARememberedBossShowsTheHealthItHadAndTheBarLeavesWithTheRoom) {
    approach();
    ASSERT_TRUE(h.stepUntil([&] { return alpha() == 1; }, 60 * 6));
    boss().hp = 120;
    walkInto("Room 8", 98);
    h.step(30);
    EXPECT_FLOAT_EQ(alpha(), 0) << "no boss in this room";
    walkInto("Room 9", 89);
    approach();
    ASSERT_TRUE(h.stepUntil([&] { return alpha() == 1; }, 60 * 6));
    EXPECT_FLOAT_EQ(boss().hp, 120);
    EXPECT_NEAR(fillWidth(), 236 * 0.6f, 0.01f);
}
