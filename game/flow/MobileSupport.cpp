/*
 * Swaps the on-screen joystick for a fresh copy and points the player at it, finding the old
 * joystick, its holder and the player before it destroys anything.
 */
#include "game/flow/MobileSupport.h"

#include "engine/core/World.h"
#include "engine/input/FixedJoystick.h"
#include "game/player/Player.h"

namespace game {

namespace {
// The phone controls are hidden on desktop, so inactive objects count too.
template <class T>
T* firstAnywhere(engine::World& w) {
    // An object already marked for destruction is passed over, so a second swap in the same frame
    // does not pick the joystick the first one gave up.
    for (auto* c : w.allComponents())
        if (auto* t = dynamic_cast<T*>(c); t && !t->object().destroyPending()) return t;
    return nullptr;
}
}  // namespace

void rebuildFixedJoystick(engine::World& world) {
    auto* old = firstAnywhere<engine::FixedJoystick>(world);
    if (!old) return;
    auto* holder = firstAnywhere<MobileSupport>(world);
    if (!holder) throw engine::MissingObject("the object carrying MobileSupport");
    auto& player = world.require("Player").require<Player>();
    world.destroy(old->object());
    auto& copy = world.templates().instantiate("Prefabs/Fixed Joystick", holder->object());
    copy.name = "Fixed Joystick";
    player.fixedJoystick = copy.get<engine::FixedJoystick>();
}

}  // namespace game
