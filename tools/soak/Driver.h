#pragma once
// What both soak players do with the game: hold and press keys, click menus by name, put the
// player somewhere, and tell the game's state, as a person at the controls would.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/flow/GameState.h"

namespace engine {
class World;
}
namespace game {
class Player;
class Door;
}  // namespace game

namespace soak {

class Driver {
public:
    void hold(engine::World& w, std::vector<std::string> keys);
    void press(engine::World& w, const std::string& key);
    // Walks towards a point, one axis key each way.
    void walkTowards(engine::World& w, game::Player& p, engine::Vec3 to);
    // A click that a fading menu may not take yet is tried again a little later.
    bool clickWhenTaken(engine::World& w, long long f, const std::string& name);
    // A menu choice; a new game over a saved one is asked about first, and the answer is yes.
    bool chooseWhenTaken(engine::World& w, long long f, const std::string& name);
    static void teleport(game::Player& p, engine::Vec3 to);

    static game::GameState state(engine::World& w);
    static bool uncovered(engine::World& w);

private:
    std::vector<std::string> held_;
    long long nextClick_ = 0;
};

// A place on the room's floor beside the door, clear of its trigger, to walk into it from.
engine::Vec3 approachTo(engine::World& w, const game::Door& door);

// The loaded room's map object: a new one after every carried-out room load.
class RoomLoads {
public:
    // True once for each room load carried out since the last call.
    bool justLoaded(engine::World& w);

private:
    engine::ObjectRef map_;
};

}  // namespace soak
