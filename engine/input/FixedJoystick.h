#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Pointer.h"

namespace engine {

// The on-screen joystick: a UI element that stays where it is placed; a press inside it and the
// drag that follows give a direction of length up to 1, measured from its centre over
// `handleRange` times its radius. Let go, it returns to 0. `handle`, when set, is the knob that
// follows the finger. Values below `deadZone` read as 0.
class FixedJoystick : public Component, public PointerTarget {
public:
    float handleRange = 1;
    float deadZone = 0;
    ObjectRef handle;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    bool isHeld() const { return pointer_ != noPointer; }

    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;

    static void describe(Fields<FixedJoystick>& f);
    void onDisable() override { release(); }

private:
    static constexpr int noPointer = -1000;
    void follow(Vec2 point);
    void release();
    void placeHandle();
    Vec2 input_;
    int pointer_ = noPointer;
};

// An on-screen button ("Attack", "Roll"): held while a finger is on it, pressed in the frame the
// finger lands, read through Input's buttons like the keys.
class OnScreenButton : public Component, public PointerTarget {
public:
    std::string button = "Attack";

    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;

    static void describe(Fields<OnScreenButton>& f);
    void onDisable() override;

private:
    std::string heldKey_;
};

}  // namespace engine
