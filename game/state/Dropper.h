#pragma once
#include "engine/core/FieldsFwd.h"

namespace game {

// The kinds of item dropper a room can hold; stored as an integer in saved rooms.
enum class Dropper : int { BROWNSTATUE = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::Dropper> {
    static const std::vector<std::pair<game::Dropper, const char*>>& values() {
        static const std::vector<std::pair<game::Dropper, const char*>> v = {{game::Dropper::BROWNSTATUE, "BROWNSTATUE"}};
        return v;
    }
};
