#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Sequence.h"
#include "game/state/SaveRecords.h"

namespace game {

// The per-room memory: every room left through a door, as it was when last left, by room id.
// Kept across loads; it also rebuilds a remembered room when a door leads back into it.
class SaveManager : public engine::Component {
public:
    // Ordered by plain text comparison, so "Room 10" comes before "Room 2".
    std::map<std::string, std::shared_ptr<roomSaveData>> rooms;
    int size = 0;

    bool isThisRoomVisited(const std::string& roomID) const { return rooms.contains(roomID); }
    // Capture the loaded room under its scene name: the first time, and every later time.
    void addCurrentRoom();
    void updateCurrentRoom();
    // Loads a remembered room behind "Room Transition" and rebuilds it from memory.
    engine::Sequence LoadRoom(std::string Name);
    void loadRoomCoroutine(const std::string& name);

    void onCreate() override;
    static void describe(engine::Fields<SaveManager>& f);

private:
    bool isPersistent = true;
    std::shared_ptr<roomSaveData> captureActiveRoom() const;
};

}  // namespace game
