#pragma once
// The tour: the real game played through every door of the world in both directions, rooms
// remembered from earlier visits, then a death in every room past each checkpoint and a continue
// back to it, a death before any checkpoint and a new game from the pause menu. Doors, rooms and
// statues are found in the rooms as the tour reaches them, never listed in advance. Every room
// load is checked in the frame it is carried out (see Arrivals.h).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "tools/soak/Arrivals.h"
#include "tools/soak/Driver.h"

namespace engine {
class LogCapture;
class World;
}  // namespace engine
namespace game {
class Player;
}

namespace soak {

class DoorTour {
public:
    long long doorsWalked = 0, respawns = 0, restarts = 0, newGames = 0, arrivals = 0, frames = 0;
    bool finished = false;
    std::vector<std::string> problems;

    void frame(engine::World& w, engine::LogCapture& log);
    std::size_t roomsSeen() const { return doors_.size(); }
    std::size_t differentDoorsWalked() const { return walked_.size(); }

private:
    enum class Step { Title, Settle, Walk, TakeCheckpoint, Dead, ToMainMenu, AtMainMenu, Done };
    using DoorKey = std::pair<std::string, int>;  // room, door id

    Driver drive_;
    RoomLoads loads_;
    Step step_ = Step::Title;
    long long deadline_ = 900;
    std::optional<Cause> cause_;
    // What the tour knows of the world: each room's doors (id and target) and statues.
    std::map<std::string, std::vector<std::pair<int, std::string>>> doors_;
    std::set<std::string> statueRooms_;
    std::set<DoorKey> walked_;
    bool diedBeforeCheckpoint_ = false;
    // Past a checkpoint: the rooms still to die in, for the statue room now being served.
    std::string servedStatue_;
    std::vector<std::string> deathsDue_;
    std::set<std::string> statuesServed_;
    int walkingDoor_ = 0;
    engine::Vec3 doorAt_;

    void problem(engine::World& w, const std::string& what);
    void arrived(engine::World& w);
    void plan(engine::World& w, game::Player& p);
    void settle(long long f) { step_ = Step::Settle, deadline_ = f + 600; }
    // The first door on the shortest known way from here to `to` (or to any room with a door not
    // yet walked, when `to` is empty); 0 when there is none.
    int firstDoorTowards(const std::string& from, const std::string& to) const;
    void walkThrough(engine::World& w, game::Player& p, int doorID);
};

}  // namespace soak
