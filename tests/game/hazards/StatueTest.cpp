/*
 * Runs a statue copied from its template in a headless world and checks how it reacts to the
 * checkpoint's used flag: a log line, a chime, a glow and a change of animator state. A test sets
 * isUsed on the child controller, steps the world, then reads the results. The fixture's log
 * gathers over a whole test, so counts add up across statues.
 */
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/GameComponents.h"
#include "game/hazards/CheckPointController.h"
#include "game/hazards/StatueAnimator.h"

using namespace engine;
using namespace game;

namespace {

// Statues made from the shipped template, as rooms and snapshots make them.
struct Statues : ::testing::Test {
    Headless h;
    LogCapture log;

    Statues() { registerGameComponents(); }

    SceneObject& statue(bool used, Vec3 at = {2, 1, 0}) {
        auto& o = h.world.templates().instantiate("Prefabs/statue", at);
        o.getInChildren<CheckPointController>()->isUsed = used;  // set right after the copy, like a restore
        return o;
    }
    int chimes() { return Audio::of(h.world).recentPlaysOf("checkpoint"); }
    // Glows are looked for by name among the world's root objects, so one parented to a statue
    // would not be counted.
    int glows() {
        int n = 0;
        for (auto* r : h.world.roots()) n += r->name == "Checkpoint Glow";
        return n;
    }
};

TEST_F(Statues, StaysDarkUntilUsedThenLightsOnce) {
    auto& s = statue(false);
    auto& animator = s.require<Animator>();
    for (int i = 0; i < 5; ++i) {
        h.step();
        EXPECT_FALSE(animator.getBool("IsActive"));
    }
    EXPECT_EQ(animator.currentStateName(), "Inactive");
    EXPECT_EQ(log.count("Ding"), 0);

    s.getInChildren<CheckPointController>()->isUsed = true;
    h.step(20);
    EXPECT_TRUE(animator.getBool("IsActive"));
    EXPECT_EQ(animator.currentStateName(), "Active");
    EXPECT_TRUE(s.require<StatueAnimator>().clipPlayed);
    EXPECT_EQ(log.count("Ding"), 1);
    EXPECT_EQ(chimes(), 1);
    auto& play = Audio::of(h.world).recentPlays().back();
    EXPECT_TRUE(play.oneShot);
    EXPECT_EQ(play.position, (Vec3{2, 1, 0}));
    EXPECT_EQ(glows(), 1);
}

TEST_F(Statues, RecreatedUsedStatueLightsAndChimesAgainOnItsFirstFrame) {
    auto first = statue(true).ref();
    h.step();
    EXPECT_EQ(log.count("Ding"), 1);
    EXPECT_TRUE(first->require<Animator>().getBool("IsActive"));
    h.world.destroy(*first);  // the room is left ...
    h.step();
    auto& again = statue(true);  // ... and restored from memory
    h.step();
    EXPECT_TRUE(again.require<Animator>().getBool("IsActive"));
    // One line from the first statue and one from its replacement: a new copy lights as if for the
    // first time.
    EXPECT_EQ(log.count("Ding"), 2);
    EXPECT_EQ(chimes(), 2);
}

TEST_F(Statues, StatueWithoutItsCheckpointSaysSoAndGoesOn) {
    auto& s = statue(false);
    // The child goes before the first step, so the statue has no frame in which its controller is
    // still there.
    h.world.destroyNow(*s.children().front());
    h.step();
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("CheckPointController"), std::string::npos);
    EXPECT_EQ(log.count("Ding"), 0);
}

}  // namespace
