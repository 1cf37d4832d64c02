#include "game/enemies/BossHealthBar.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIRect.h"
#include "game/enemies/Boss.h"
#include "game/flow/GameManager.h"

namespace game {

// The boss is followed from when it wakes until it dies or its room goes; a boss that is asleep
// (the player far off) shows no bar.
Enemy* BossHealthBar::awakeBoss() {
    if (!boss_)
        if (Enemy* b = livingBoss(world()); b && b->isRunning) {
            boss_ = b;
            shown = lostShown = std::clamp(b->hp / std::max(b->startingHp(), 1.0f), 0.0f, 1.0f);
        }
    return boss_.get();
}

void BossHealthBar::onFrame() {
    const float dt = world().time.deltaTime;
    Enemy* boss = awakeBoss();
    float health = boss ? std::clamp(boss->hp / std::max(boss->startingHp(), 1.0f), 0.0f, 1.0f) : 0;
    if (health < shown) holdLeft_ = lostHoldSeconds;
    shown = health;
    if (holdLeft_ > 0) holdLeft_ -= dt;
    else lostShown = std::max(shown, lostShown - lostDrainPerSecond * dt);
    lostShown = std::max(lostShown, shown);

    // Shown in play and over its menus; not over the title, nor once the boss has fallen.
    auto* gm = world().findFirst<GameManager>();
    const bool show = boss && boss->hp > 0 && !(gm && gm->gameState == GameState::MainMenu);
    if (boss && boss->hp <= 0) boss_ = nullptr;
    auto& group = object().require<engine::UIGroup>();
    const float step = fadeSeconds > 0 ? dt / fadeSeconds : 1;
    group.alpha = std::clamp(group.alpha + (show ? step : -step), 0.0f, 1.0f);

    if (fill) fill->size.x = width * shown;
    if (lost) lost->size.x = width * lostShown;
}

void BossHealthBar::describe(engine::Fields<BossHealthBar>& f) {
    f.field("fill", &BossHealthBar::fill)
        .field("lost", &BossHealthBar::lost)
        .field("width", &BossHealthBar::width)
        .field("fadeSeconds", &BossHealthBar::fadeSeconds)
        .field("lostHoldSeconds", &BossHealthBar::lostHoldSeconds)
        .field("lostDrainPerSecond", &BossHealthBar::lostDrainPerSecond)
        .field("shown", &BossHealthBar::shown)
        .field("lostShown", &BossHealthBar::lostShown);
}

}  // namespace game
