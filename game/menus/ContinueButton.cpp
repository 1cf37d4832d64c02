#include "game/menus/ContinueButton.h"

#include "engine/ads/Advertising.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/FixedJoystick.h"
#include "engine/ui/UIButton.h"
#include "game/flow/GameManager.h"
#include "game/flow/MobileSupport.h"
#include "game/menus/MenuUi.h"
#include "game/player/Player.h"

namespace game {

namespace {
// The phone controls are hidden on desktop, so inactive objects count too.
template <class T>
T* firstAnywhere(engine::World& w) {
    for (auto* c : w.allComponents())
        if (auto* t = dynamic_cast<T*>(c); t && !t->object().destroyPending()) return t;
    return nullptr;
}
}  // namespace

void ContinueButton::onCreate() {
    if (auto* button = object().get<engine::UIButton>()) button->onClick.push_back([this] { Continue(); });
}

void ContinueButton::Continue() {
    engine::Advertising::of(world()).show("OnDeath");
    start(waitForDeathMenu());
}

engine::Sequence ContinueButton::waitForDeathMenu() {
    world().requireFirst<GameManager>().closeMenu("Death_menu", 0.5f);
    while (!requireMenu(world(), "Death_menu").activeSelf()) co_await engine::nextFrame();
    respawnAtCheckpoint();
    rebuildJoystick();
}

// Checkpoints and the respawn are not built yet: once they are, this calls GetCheckpoint() of
// the Player on "Player", which reloads the checkpoint's room with the player restored there.
void ContinueButton::respawnAtCheckpoint() {}

void ContinueButton::rebuildJoystick() {
    auto* old = firstAnywhere<engine::FixedJoystick>(world());
    if (!old) return;
    auto* holder = firstAnywhere<MobileSupport>(world());
    if (!holder) throw engine::MissingObject("the object carrying MobileSupport");
    auto& player = require<Player>("Player");
    world().destroy(old->object());
    auto& copy = world().templates().instantiate("Prefabs/Fixed Joystick", holder->object());
    copy.name = "Fixed Joystick";
    player.fixedJoystick = copy.get<engine::FixedJoystick>();
}

}  // namespace game
