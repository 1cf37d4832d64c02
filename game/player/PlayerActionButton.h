#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/ui/Pointer.h"

namespace game {

// An on-screen button on phones that makes the player attack or roll the moment a finger lands
// on it. `action` is "attack" or "roll".
class PlayerActionButton : public engine::Component, public engine::PointerTarget {
public:
    std::string action = "attack";

    bool acceptsPointer() const override;
    void pointerDown(const engine::PointerEvent& e) override;

    void onCreate() override;
    static void describe(engine::Fields<PlayerActionButton>& f);
};

}  // namespace game
