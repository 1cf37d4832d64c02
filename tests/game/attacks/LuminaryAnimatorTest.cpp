/*
 * Checks that the boss's sprite animator follows the enemy's roll, hurt and run flags. The first
 * cases build a bare boss from fixture content, set the flags by hand, step one frame and read the
 * animator's bools back. Another takes the sprite out from under the enemy and expects one logged
 * error. The last builds the boss from the game's own content and reads the animation state that
 * the flags lead to.
 */
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/GameComponents.h"
#include "game/attacks/LuminaryAnimator.h"
#include "game/enemies/Enemy.h"

using namespace engine;
using namespace game;

namespace {

// A boss with its animator on a child sprite; the enemy's own moments are switched off so the
// flags stay as each case sets them.
struct Boss : ::testing::Test {
    Headless h;
    Enemy* enemy = nullptr;
    Animator* anim = nullptr;
    SceneObject* sprite = nullptr;

    Boss() {
        registerGameComponents();
        h.world.templates().setContentRoot(DEEPCAVE_FIXTURE_DIR "/render");
        auto& boss = h.world.create("Luminary");
        enemy = &boss.add<Enemy>();
        enemy->setEnabled(false);
        sprite = &h.world.create("Sprite", &boss);
        anim = &sprite->add<Animator>([](Animator& a) { a.controller = {"boss"}; });
        sprite->add<LuminaryAnimator>([&](LuminaryAnimator& l) { l.myAnimator = anim; });
    }
};

}  // namespace

TEST_F(Boss, AnimatorCopiesRollHurtAndRunEveryFrame) {
    struct Case { bool rolling, hit, running; };
    // One boss goes through the cases in order, so the all-false case at the end also proves that
    // bools raised by the case before it drop again.
    for (auto [rolling, hit, running] : {Case{true, false, false}, {false, true, false}, {false, false, true},
                                         {true, true, true}, {false, false, false}}) {
        enemy->isRolling = rolling;
        enemy->isHit = hit;
        enemy->isRunning = running;
        h.step();
        EXPECT_EQ(anim->getBool("roll"), rolling);
        EXPECT_EQ(anim->getBool("hurt"), hit);
        EXPECT_EQ(anim->getBool("run"), running);
    }
}

TEST_F(Boss, AnimatorWithoutAnEnemyAboveReportsAndChangesNothing) {
    LogCapture log;
    // Without a parent the sprite is a root object, so no Enemy sits above it, although the boss
    // itself still exists.
    sprite->setParent(nullptr);
    enemy->isRolling = true;
    h.step();
    EXPECT_FALSE(anim->getBool("roll"));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Enemy"), std::string::npos);
}

// The shipped boss shows its attack frames while it rolls and its hurt frames while hit.
TEST(ShippedBoss, SpriteShowsTheAttackAndHurtFrames) {
    registerGameComponents();
    Headless h;
    h.world.templates().setContentRoot(DEEPCAVE_CONTENT_DIR);
    auto& boss = h.world.templates().instantiate("Prefabs/Luminary", Vec3{0, 0, 0});
    auto& enemy = boss.require<Enemy>();
    enemy.setEnabled(false);
    auto& anim = *boss.getInChildren<Animator>();
    struct Case { bool rolling, hit; const char* state; };
    // The order matters: the boss has to leave Attack for Move once the roll ends, and then enter
    // Hurt.
    for (auto [rolling, hit, state] : {Case{true, false, "Attack"}, {false, false, "Move"}, {false, true, "Hurt"}}) {
        enemy.isRolling = rolling;
        enemy.isHit = hit;
        h.step(2);
        EXPECT_EQ(anim.currentStateName(), state) << "rolling " << rolling << ", hit " << hit;
    }
}
