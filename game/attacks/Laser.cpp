#include "game/attacks/Laser.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"

namespace game {

void Laser::onStart() {
    speed = world().random.range(-45.0f, 45.0f);
    auto* clip = object().get<engine::AnimationPlayer>();
    if (!clip) {
        // Without its clip the beam has no lifetime: it must not hang in the room for ever.
        world().destroy(object());
        throw engine::MissingObject("the animation player of laser '" + object().name + "'");
    }
    clip->play();
    world().destroy(object(), clip->length());
}

void Laser::onFrame() { object().localRotation += speed * world().time.deltaTime; }

void Laser::describe(engine::Fields<Laser>& f) {
    f.field("speed", &Laser::speed).field("dmg", &Laser::dmg).field("damagePlayer", &Laser::damagePlayer);
}

}  // namespace game
