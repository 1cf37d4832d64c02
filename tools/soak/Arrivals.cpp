/*
 * Works out where a room load should leave the player and in what state, then compares that with
 * the world and returns the differences as text. expectedArrival has to run while the controller,
 * checkpoint and room memory still describe this load. For a remembered room, arrivalProblems
 * captures the room afresh and compares the two records once asRebuilt has evened out what a
 * rebuild does not restore.
 */
#include "tools/soak/Arrivals.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/rooms/RoomFloor.h"
#include "game/rooms/SceneController.h"
#include "game/rooms/SpawnPoint.h"
#include "game/state/GameData.h"
#include "game/state/RoomMemory.h"
#include "game/state/SaveManager.h"

namespace soak {

namespace {

std::string place(engine::Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.3f, %.3f)", p.x, p.y);
    return text;
}

// Each axis is tested alone and strictly: 2.0005 matches 2, 2.002 does not.
bool near(engine::Vec2 a, engine::Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

// What a rebuild promises to bring back of a room: corpses come back from their place alone,
// kinds the factory has no template for and droppers other than statues not at all.
game::roomSaveData asRebuilt(const game::roomSaveData& room, bool fromMemory) {
    auto copy = room;
    copy.roomID.reset();
    // Only the remembered side is filtered. A dropper or enemy that a rebuild should have left out
    // stays in the fresh capture and so shows up as a difference.
    if (fromMemory) {
        std::erase_if(copy.idsd_list, [](auto& d) { return d.type != game::Dropper::BROWNSTATUE; });
        std::erase_if(copy.esa_list, [](auto& e) { return game::GameData::templateFor(e.enemyType).empty(); });
    }
    // Done on both sides, so a corpse's other fields fall back to their defaults and cannot count
    // as a difference.
    for (auto& e : copy.esa_list)
        if (game::isCorpse(e.enemyType)) e = {.pos = e.pos, .enemyType = e.enemyType, .hasKey = e.hasKey};
    return copy;
}

// Returns the differing lists' names, such as "hearts, rocks", or an empty string when all six
// match.
std::string listsThatDiffer(const game::roomSaveData& want, const game::roomSaveData& got) {
    std::string out;
    auto note = [&](const char* name, bool same) {
        if (!same) out += std::string(out.empty() ? "" : ", ") + name;
    };
    note("spike balls", want.spikeBall_list == got.spikeBall_list);
    note("hearts", want.healthItemSaveDatas == got.healthItemSaveDatas);
    note("enemies", want.esa_list == got.esa_list);
    note("rocks", want.rock_list == got.rock_list);
    note("item droppers", want.idsd_list == got.idsd_list);
    note("checkpoints", want.cpsd_list == got.cpsd_list);
    return out;
}

}  // namespace

Arrival expectedArrival(engine::World& w, Cause cause) {
    Arrival a;
    auto* player = w.findFirst<game::Player>();
    switch (cause) {
    case Cause::Door: {
        auto& controller = w.requireFirst<game::SceneController>();
        a.why = "door " + std::to_string(controller.doorID);
        a.scene = controller.roomID;
        a.spawnPoint = "SP" + std::to_string(controller.doorID);
        // A room with no record leaves memory null, which skips the comparison later. The pointer
        // shares the record rather than copying it, so the record must stay unchanged until
        // arrivalProblems has run.
        if (auto* memory = w.findFirst<game::SaveManager>())
            if (auto it = memory->rooms.find(a.scene); it != memory->rooms.end()) a.memory = it->second;
        break;
    }
    case Cause::Checkpoint:
        a.why = "the checkpoint";
        // Without a player or checkpoint the scene stays empty, so arrivalProblems reports
        // whatever named room is active as the wrong one.
        if (player && player->checkPoint) {
            a.scene = player->checkPoint->psa.scene.value_or("");
            a.at = player->checkPoint->psa.pos;
        }
        a.alive = a.fullHealth = true;
        break;
    case Cause::Start:
        a.why = "the start";
        a.scene = "Room 1";
        a.spawnPoint = "SP" + std::to_string(game::startSpawnID);
        a.alive = true;
        break;
    }
    return a;
}

std::vector<std::string> arrivalProblems(engine::World& w, const Arrival& a) {
    std::vector<std::string> out;
    const std::string scene = w.scenes().activeName();
    const std::string by = " after " + a.why + " into '" + scene + "'";
    if (scene != a.scene) out.push_back("in '" + scene + "' after " + a.why + ", expected '" + a.scene + "'");
    auto* player = w.findFirst<game::Player>();
    if (!player) return {"no player" + by};
    const engine::Vec2 at = player->object().position().xy();
    if (!a.spawnPoint.empty()) {
        auto* sp = w.find(a.spawnPoint);
        if (!sp) out.push_back("no " + a.spawnPoint + by);
        else if (!near(at, sp->position().xy()))
            out.push_back("player at " + place(at) + ", not at " + a.spawnPoint + " " + place(sp->position().xy()) + by);
    }
    // Only the checkpoint cause sets this place, and it leaves spawnPoint empty, so at most one of
    // the two position checks runs.
    if (a.at && !near(at, *a.at)) out.push_back("player at " + place(at) + ", not at " + place(*a.at) + by);
    if (!game::standsOnRoomFloor(w, at)) out.push_back("player at " + place(at) + " is outside the room's floor" + by);
    if (a.alive && (player->isDead || player->hp <= 0)) out.push_back("player dead or without health" + by);
    if (a.fullHealth && player->hp != player->hpMax) out.push_back("player not at full health" + by);
    if (a.memory) {
        game::roomSaveData now;
        game::captureRoom(w, now, game::Memory::RoomSnapshot);
        // With two hearts remembered and one captured now, the line names "hearts" in its
        // brackets.
        if (auto differ = listsThatDiffer(asRebuilt(*a.memory, true), asRebuilt(now, false)); !differ.empty())
            out.push_back("the room is not its memory (" + differ + ")" + by);
    }
    return out;
}

}  // namespace soak
