#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// A room exit. The player walking in stores the room being left, then enters the next room:
// rebuilt from memory when it has been left before, loaded fresh otherwise.
class Door : public engine::Component {
public:
    int doorID = 0;  // the next room's spawn point for this door is "SP" + doorID
    std::string goToScene;

    void onTriggerEnter(engine::SceneObject& other) override;
    // A door must lead to a room the game has.
    void checkContent(engine::ContentCheck& check) const;
    static void describe(engine::Fields<Door>& f);
};

}  // namespace game
