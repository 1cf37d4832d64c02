#include "game/attacks/LuminaryAttack.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"

namespace game {

void LuminaryAttack::onStart() {
    auto* anim = object().get<engine::Animator>();
    if (!anim) {
        // Without its animation the area has no lifetime: it must not hurt for ever.
        world().destroy(object());
        throw engine::MissingObject("the animation controller of boss attack '" + object().name + "'");
    }
    world().destroy(object(), anim->currentStateLength());
}

void LuminaryAttack::onFrame() { object().translate(engine::Vec3{0.01f, 0.01f, 0} * 0.001f); }

void LuminaryAttack::describe(engine::Fields<LuminaryAttack>& f) {
    f.field("dmg", &LuminaryAttack::dmg).field("smoke", &LuminaryAttack::smoke).field("audioIndex", &LuminaryAttack::audioIndex);
}

}  // namespace game
