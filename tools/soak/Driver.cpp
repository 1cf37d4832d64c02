/*
 * Turns what a soak player wants into key and click events, and reads back the game state it waits
 * on. hold() keeps held_ equal to the keys it has down, and walkTowards() steers through it, while
 * the click methods share one retry timer. approachTo() and RoomLoads stand apart: one finds floor
 * beside a door, the other spots a room load by a change of map object.
 */
#include "tools/soak/Driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TileMap.h"
#include "engine/ui/PointerClick.h"
#include "engine/ui/UIGroup.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/rooms/RoomFloor.h"
#include "game/state/Door.h"

namespace soak {

using engine::Vec3;

// `keys` is the whole set wanted, not an addition. After {"Right", "Up"}, holding {"Up"} only
// releases Right, and an empty list releases everything held.
void Driver::hold(engine::World& w, std::vector<std::string> keys) {
    auto& in = w.requireService<engine::Input>();
    for (auto& k : held_)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) in.keyUp(k);
    for (auto& k : keys)
        if (std::find(held_.begin(), held_.end(), k) == held_.end()) in.keyDown(k);
    held_ = std::move(keys);
}

// Leaves held_ alone, so the key should not be one that hold() has down: it would be released
// while still listed as held.
void Driver::press(engine::World& w, const std::string& key) {
    auto& in = w.requireService<engine::Input>();
    in.keyDown(key);
    in.keyUp(key);  // counts as pressed for the next frame, not held
}

void Driver::walkTowards(engine::World& w, game::Player& p, Vec3 to) {
    const Vec3 at = p.object().position();
    std::vector<std::string> keys;
    // Within 0.1 of the target on an axis no key is held, which keeps the player from swinging
    // back and forth across it.
    if (to.x - at.x > 0.1f) keys.push_back("Right");
    if (to.x - at.x < -0.1f) keys.push_back("Left");
    if (to.y - at.y > 0.1f) keys.push_back("Up");
    if (to.y - at.y < -0.1f) keys.push_back("Down");
    hold(w, std::move(keys));
}

bool Driver::clickWhenTaken(engine::World& w, long long f, const std::string& name) {
    if (f < nextClick_) return false;
    // The wait counts from the attempt, taken or not: after a try at frame 100 the next is at 105.
    nextClick_ = f + 5;
    return engine::ui::click(w, name) == engine::ui::ClickResult::Handled;
}

bool Driver::chooseWhenTaken(engine::World& w, long long f, const std::string& name) {
    if (!clickWhenTaken(w, f, name)) return false;
    // The result is ignored, because the choice has been taken whether or not the question came
    // up.
    if (name == "Start Game") engine::ui::click(w, "Confirm New Game");
    return true;
}

void Driver::teleport(game::Player& p, Vec3 to) {
    p.object().setPosition(to);
    // Otherwise the speed from before the move would carry the player off the new spot.
    if (p.rb) p.rb->setVelocity({0, 0});
}

game::GameState Driver::state(engine::World& w) {
    auto* gm = w.findFirst<game::GameManager>();
    return gm ? gm->gameState : game::GameState{};
}

bool Driver::uncovered(engine::World& w) {
    // A cover that is absent or has no UIGroup counts as clear.
    for (const char* cover : {"Blackout", "Room Transition"})
        if (auto* o = w.find(cover))
            if (auto* g = o->get<engine::UIGroup>(); g && g->alpha > 0) return false;
    return true;
}

Vec3 approachTo(engine::World& w, const game::Door& door) {
    const Vec3 at = door.object().position();
    engine::Vec2 half{0.5f, 0.5f};
    if (auto* box = door.object().get<engine::BoxCollider>()) half = box->size * 0.5f;
    // Straight out from the door first, the side with floor winning; then the diagonals.
    const engine::Vec2 ways[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
    // All eight directions are tried at one gap before a wider one. For a door at (10, 4) with a 2
    // by 3 box, the first candidate is (12, 4). With no floor at any gap, the door's own position
    // is returned.
    for (float gap : {1.0f, 1.5f, 2.0f})
        for (auto way : ways) {
            const Vec3 from{at.x + way.x * (half.x + gap), at.y + way.y * (half.y + gap), 0};
            if (game::standsOnRoomFloor(w, from.xy())) return from;
        }
    return at;
}

bool RoomLoads::justLoaded(engine::World& w) {
    auto* walls = w.findFirst<engine::TileMapCollider>();
    engine::SceneObject* map = walls ? &walls->object() : nullptr;
    // With no map before or now, this test does not hold, and the last line returns false.
    if (map == map_.get() && map_) return false;
    map_ = map;
    return map != nullptr;
}

}  // namespace soak
