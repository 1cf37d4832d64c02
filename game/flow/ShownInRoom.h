#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// Keeps a piece of the persistent interface (the first room's control hints) visible only while
// that room is loaded, through its group's alpha, so what it holds keeps its own fades.
class ShownInRoom : public engine::Component {
public:
    std::string room = "Room 1";

    void onFrame() override;
    static void describe(engine::Fields<ShownInRoom>& f);
};

}  // namespace game
