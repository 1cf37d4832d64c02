#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// The checkpoint of a statue, on the statue's child that carries the trigger area. The statue
// lights up while `isUsed` is set; `savecheck` also writes the save file when the checkpoint is taken.
class CheckPointController : public engine::Component {
public:
    bool isUsed = false;
    bool savecheck = true;

    // The player touching a statue not used yet takes a checkpoint there.
    void onTriggerEnter(engine::SceneObject& other) override;
    static void describe(engine::Fields<CheckPointController>& f);
};

}  // namespace game
