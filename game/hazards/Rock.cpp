#include "game/hazards/Rock.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/OneShot.h"
#include "game/player/Player.h"

namespace game {

void Rock::onStart() {
    a = object().get<engine::AudioSource>();
    // A fresh bonus each time the rock is made, snapshot or not, on both ends alike.
    float r = world().random.range(0.0f, random);
    hpMax += r;
    hp += r;
    numberOfSprites = static_cast<int>(rockSprite.size());
    lostHealth = hpMax - hp;
    // Without sprites there are no bands to pick; keep the width finite rather than dividing by 0.
    range = numberOfSprites > 0 ? hpMax / static_cast<float>(numberOfSprites) : 0;
    auto* p = world().findFirst<Player>();
    player = p ? &p->object() : nullptr;
}

void Rock::Hit() {
    if (object().destroyPending()) return;  // broken by an earlier hit this frame: it breaks once
    if (a)
        if (auto* clip = world().random.pick(audioIndex)) {
            a->clip = *clip;
            a->play();
        }
    lostHealth = hpMax - hp;
    // The band of the damage before this hit; past the last band the sprite stays as it is.
    if (auto* sprite = object().get<engine::SpriteRenderer>())
        for (int i = 0; i < numberOfSprites; ++i)
            if (range * static_cast<float>(i) <= lostHealth && lostHealth < range * static_cast<float>(i + 1))
                sprite->sprite = rockSprite[static_cast<std::size_t>(i)];
    if (!myParticles.empty()) world().templates().instantiate(myParticles, object().position());
    if (player)
        if (auto* p = player->get<Player>()) hp -= p->dmg;
    if (hp <= 0) breakAway(object(), audioDeathIndex, a, {});
}

void Rock::describe(engine::Fields<Rock>& f) {
    f.field("hpMax", &Rock::hpMax)
        .field("hp", &Rock::hp)
        .field("lostHealth", &Rock::lostHealth)
        .field("range", &Rock::range)
        .field("random", &Rock::random)
        .field("rockSprite", &Rock::rockSprite)
        .field("myParticles", &Rock::myParticles)
        .field("numberOfSprites", &Rock::numberOfSprites)
        .field("player", &Rock::player)
        .field("audioIndex", &Rock::audioIndex)
        .field("audioDeathIndex", &Rock::audioDeathIndex)
        .field("a", &Rock::a);
}

}  // namespace game
