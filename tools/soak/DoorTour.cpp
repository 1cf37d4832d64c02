/*
 * Plays the tour as a state machine that takes one step per game frame. frame() reports logged
 * errors, lets arrived() handle a room load, then acts on the current step. Settle is the hub:
 * once the game is in play and uncovered, plan() picks the next errand and gives it a deadline,
 * and an errand that succeeds leads back to Settle. arrived() builds the map of doors and statue
 * rooms as rooms load, and firstDoorTowards() finds routes in that map. cause_ is set by the step
 * that triggers a reload and used up by the next checked arrival.
 */
#include "tools/soak/DoorTour.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "game/hazards/CheckPointController.h"
#include "game/player/Player.h"
#include "game/rooms/SceneController.h"
#include "game/state/Door.h"
#include "game/state/RoomNumber.h"

namespace soak {

using game::GameState;

void DoorTour::problem(engine::World& w, const std::string& what) {
    std::fprintf(stderr, "tour: frame %lld: %s\n", w.time.frameCount, what.c_str());
    if (problems.size() < 200) problems.push_back(what);
}

void DoorTour::frame(engine::World& w, engine::LogCapture& log) {
    const long long f = frames = w.time.frameCount;
    for (auto& line : log.errors()) problem(w, "error line: " + line);
    log.clear();
    // Must come before the switch: arrived() records the new room's doors and moves a finished
    // walk to Settle, and plan() relies on both.
    if (loads_.justLoaded(w)) arrived(w);
    auto* p = w.findFirst<game::Player>();
    if (!p) return problem(w, "no player");
    p->untouchable = true;  // the tour dies where it means to, not in a fight on the way
    if (step_ != Step::Done && f > deadline_) {
        problem(w, "stuck in '" + w.scenes().activeName() + "' (step " + std::to_string(static_cast<int>(step_)) +
                       ", game state " + std::to_string(static_cast<int>(Driver::state(w))) + ")");
        // The switch below then runs Done in this same frame, so a stuck tour still ends as
        // finished and fails through the problem just recorded.
        step_ = Step::Done;
    }
    switch (step_) {
    case Step::Title:
        if (drive_.chooseWhenTaken(w, f, "Start Game")) settle(f);
        break;
    case Step::Settle:
        drive_.hold(w, {});
        if (Driver::state(w) == GameState::InGame && Driver::uncovered(w) && !p->isDead) plan(w, *p);
        break;
    case Step::Walk:
        // Something the room left in the way: start again beside the door.
        if (f == deadline_ - 150)
            for (auto* door : w.findAll<game::Door>())
                if (door->doorID == walkingDoor_) Driver::teleport(*p, approachTo(w, *door));
        drive_.walkTowards(w, *p, doorAt_);
        break;
    case Step::TakeCheckpoint:
        drive_.walkTowards(w, *p, doorAt_);
        // A checkpoint held from another room does not count, so the walk goes on until this
        // room's own statue has been taken.
        if (p->checkPoint && p->checkPoint->psa.scene == w.scenes().activeName()) settle(f);
        break;
    case Step::Dead:
        drive_.hold(w, {});
        if (Driver::state(w) == GameState::DeathMenu && drive_.clickWhenTaken(w, f, "Continue")) {
            // Decided when the click is taken: a held checkpoint means a respawn there, none means
            // a restart in the first room.
            cause_ = p->checkPoint ? Cause::Checkpoint : Cause::Start;
            ++(p->checkPoint ? respawns : restarts);
            settle(f);
        }
        break;
    case Step::ToMainMenu:
        drive_.hold(w, {});
        // At most one Escape every 30 frames, and none once the state has left InGame.
        if (Driver::state(w) == GameState::InGame && f % 30 == 0) drive_.press(w, "Escape");
        else if (Driver::state(w) == GameState::PauseMenu && drive_.clickWhenTaken(w, f, "Main Menu")) step_ = Step::AtMainMenu;
        break;
    case Step::AtMainMenu:
        if (Driver::state(w) == GameState::MainMenu && drive_.chooseWhenTaken(w, f, "Start Game")) {
            cause_ = Cause::Start;
            ++newGames;
            settle(f);
        }
        break;
    case Step::Done:
        drive_.hold(w, {});
        finished = true;
        w.requireService<engine::Display>().quit();
        break;
    }
}

void DoorTour::arrived(engine::World& w) {
    const std::string room = w.scenes().activeName();
    // The first load is the game starting up, so it is mapped but not checked.
    if (arrivals++ > 0) {
        // Steps that reload by other means set cause_ beforehand; an empty one therefore means the
        // player went through a door.
        const Cause cause = cause_.value_or(Cause::Door);
        cause_.reset();
        auto expected = expectedArrival(w, cause);
        for (auto& line : arrivalProblems(w, expected)) problem(w, line);
        if (cause == Cause::Door) {
            const int id = w.requireFirst<game::SceneController>().doorID;
            // Both id and target must match. Arriving in Room 2 by door 3 marks a known door 3
            // leading to Room 2, but not a door 3 leading to Room 4.
            for (auto& [from, doors] : doors_)
                for (auto& [doorID, to] : doors)
                    if (doorID == id && to == room) walked_.insert({from, doorID});
            ++doorsWalked;
        }
    }
    auto& known = doors_[room];
    // Filled afresh on each visit, or a revisited room would list its doors twice; walked_ is kept
    // apart and survives this.
    known.clear();
    for (auto* door : w.findAll<game::Door>()) known.emplace_back(door->doorID, door->goToScene);
    if (!w.findAll<game::CheckPointController>().empty()) statueRooms_.insert(room);
    // Only these two steps end by arriving. The others call settle() themselves when their click
    // is taken.
    if (step_ == Step::Walk || step_ == Step::TakeCheckpoint) settle(w.time.frameCount);
}

// Breadth-first search in which each room reached carries the id of the door that led out of
// `from`. If door 2 leads from Room 1 to Room 2 and door 5 from there to Room 3, the way from Room
// 1 to Room 3 gives 2. Asking for `from` itself gives 0, so callers compare the rooms first.
int DoorTour::firstDoorTowards(const std::string& from, const std::string& to) const {
    auto unwalked = [&](const std::string& room) -> int {
        auto it = doors_.find(room);
        if (it == doors_.end()) return 0;
        for (auto& [id, target] : it->second)
            if (!walked_.count({room, id})) return id;
        return 0;
    };
    // The search below tests only the targets of doors, so the room stood in has to be looked at
    // here.
    if (to.empty())
        if (int id = unwalked(from)) return id;
    std::map<std::string, int> firstDoor{{from, 0}};
    std::deque<std::string> queue{from};
    while (!queue.empty()) {
        const std::string room = queue.front();
        queue.pop_front();
        auto it = doors_.find(room);
        // A room not yet visited has no known doors and is a dead end for the search.
        if (it == doors_.end()) continue;
        for (auto& [id, target] : it->second) {
            if (firstDoor.count(target)) continue;
            const int first = room == from ? id : firstDoor[room];
            firstDoor[target] = first;
            if (to.empty() ? unwalked(target) != 0 : target == to) return first;
            queue.push_back(target);
        }
    }
    return 0;
}

void DoorTour::walkThrough(engine::World& w, game::Player& p, int doorID) {
    for (auto* door : w.findAll<game::Door>())
        if (door->doorID == doorID) {
            doorAt_ = door->object().position();
            walkingDoor_ = doorID;
            Driver::teleport(p, approachTo(w, *door));
            step_ = Step::Walk;
            // Walk puts the player back beside the door once, halfway through these 300 frames.
            deadline_ = w.time.frameCount + 300;
            return;
        }
    problem(w, "no door " + std::to_string(doorID) + " in '" + w.scenes().activeName() + "'");
    step_ = Step::Done;
}

// Errands are tried in a fixed order: the early death, unwalked doors, statues, the new game.
// Normally one call starts one errand and returns; the step stays Settle only after a statue that
// cannot be taken, and the next frame plans again.
void DoorTour::plan(engine::World& w, game::Player& p) {
    const std::string room = w.scenes().activeName();
    auto die = [&] {
        p.hp = 0;
        w.guarded(&p, "tour death", [&] { p.Hit(); });
        step_ = Step::Dead;
        deadline_ = w.time.frameCount + 900;
    };
    // A death before any checkpoint starts over in the first room.
    if (!diedBeforeCheckpoint_ && !p.checkPoint && room != "Room 1") {
        diedBeforeCheckpoint_ = true;
        return die();
    }
    // Every door, both ways: a room's doors are known once the tour has stood in it.
    if (int door = firstDoorTowards(room, "")) return walkThrough(w, p, door);

    // Each statue in room order: take it, then die once in every later room and come back to it.
    auto number = [](const std::string& r) { return game::roomNumber(r).value_or(0); };
    // An empty servedStatue_ means no statue is in hand, so the lowest-numbered one not yet served
    // is chosen. With a statue in Room 3 and rooms 1 to 5 known, the deaths due are in rooms 4 and
    // 5.
    if (servedStatue_.empty()) {
        for (auto& s : statueRooms_)
            if (!statuesServed_.count(s) && (servedStatue_.empty() || number(s) < number(servedStatue_))) servedStatue_ = s;
        deathsDue_.clear();
        for (auto& [r, doors] : doors_)
            if (!servedStatue_.empty() && number(r) > number(servedStatue_)) deathsDue_.push_back(r);
        // The map orders names as text, which puts "Room 10" before "Room 2".
        std::sort(deathsDue_.begin(), deathsDue_.end(), [&](auto& a, auto& b) { return number(a) < number(b); });
    }
    if (!servedStatue_.empty()) {
        // Until the held checkpoint is this statue's, no death is spent, since the continue would
        // lead to another place.
        if (!p.checkPoint || p.checkPoint->psa.scene != servedStatue_) {
            if (room != servedStatue_) return walkThrough(w, p, firstDoorTowards(room, servedStatue_));
            for (auto* cp : w.findAll<game::CheckPointController>()) {
                if (cp->isUsed) continue;
                auto* statue = cp->object().parent() ? cp->object().parent() : &cp->object();
                doorAt_ = statue->position();
                // Starts below the statue, so that TakeCheckpoint walks up into it.
                Driver::teleport(p, doorAt_ + engine::Vec3{0, -2.2f, 0});
                step_ = Step::TakeCheckpoint;
                deadline_ = w.time.frameCount + 300;
                return;
            }
            problem(w, "no statue to take in '" + room + "'");
            statuesServed_.insert(servedStatue_);
            servedStatue_.clear();
            return;
        }
        if (deathsDue_.empty()) {
            statuesServed_.insert(servedStatue_);
            servedStatue_.clear();
            // Plans again at once for the next statue. The recursion ends because each pass adds a
            // room to statuesServed_.
            return plan(w, p);
        }
        if (room != deathsDue_.front()) return walkThrough(w, p, firstDoorTowards(room, deathsDue_.front()));
        // Struck off before dying, so the plan made after the respawn moves on to the next room.
        deathsDue_.erase(deathsDue_.begin());
        return die();
    }
    // Last, a new game from the main menu reached through the pause menu.
    if (newGames == 0) {
        step_ = Step::ToMainMenu;
        deadline_ = w.time.frameCount + 600;
        return;
    }
    step_ = Step::Done;
}

}  // namespace soak
