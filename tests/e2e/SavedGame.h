#pragma once
// A saved game as a checkpoint statue in the first room leaves it, for runs that start with one.
#include <memory>
#include <string>

#include "game/state/SaveFileFormat.h"

namespace e2e {

inline game::SaveFile savedAtRoomOne() {
    auto cp = std::make_shared<game::Checkpoint>();
    cp->psa.scene = "Room 1";
    cp->psa.pos = {9, -8};
    game::SaveFile save(std::string("Room 1"));
    save.playerData.checkpoint = cp;
    save.playerData.scene = "Room 1";
    game::roomSaveData room;
    room.roomID = "Room 1";
    save.rooms.push_back(room);
    return save;
}

}  // namespace e2e
