/*
 * Turns pointer events on two UI elements into input. The joystick keeps its direction in input_
 * for others to poll, and follow() and release() both end in placeHandle(), so the knob matches
 * the value. The button instead feeds a named key to the Input service and remembers it until it
 * lets go.
 */
#include "engine/input/FixedJoystick.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIRect.h"

namespace engine {

bool FixedJoystick::acceptsPointer() const { return isActiveAndEnabled() && UIGroup::interactableAt(object()); }

void FixedJoystick::pointerDown(const PointerEvent& e) {
    pointer_ = e.pointerId;
    follow(e.point);
}

void FixedJoystick::pointerDrag(const PointerEvent& e) {
    // The stick belongs to the pointer that pressed last, so another finger's drag or lift leaves
    // it alone.
    if (e.pointerId == pointer_) follow(e.point);
}

void FixedJoystick::pointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == pointer_) release();
}

void FixedJoystick::follow(Vec2 point) {
    auto* r = object().get<UIRect>();
    if (!r) return;
    const CanvasRect& area = r->visibleRect();
    // Half the shorter side: a 200 by 120 area with handleRange 1 gives 60, so a point 30 right of
    // centre reads 0.5 and one 90 away is cut to length 1.
    float radius = 0.5f * (area.w < area.h ? area.w : area.h) * (handleRange > 0 ? handleRange : 1);
    if (radius <= 0) return;
    Vec2 v = (point - area.center()) / radius;
    if (v.magnitude() > 1) v = v.normalized();
    input_ = v.magnitude() < deadZone ? Vec2{} : v;
    placeHandle();
}

void FixedJoystick::release() {
    pointer_ = noPointer;
    input_ = {};
    placeHandle();
}

void FixedJoystick::placeHandle() {
    SceneObject* h = handle.get();
    auto* r = object().get<UIRect>();
    if (!h || !r) return;
    const CanvasRect& area = r->rect();
    float radius = 0.5f * (area.w < area.h ? area.w : area.h) * (handleRange > 0 ? handleRange : 1);
    auto& hr = UIRect::of(*h);
    hr.anchorMin = hr.anchorMax = {0.5f, 0.5f};
    hr.anchoredPosition = input_ * radius;
}

void FixedJoystick::describe(Fields<FixedJoystick>& f) {
    f.field("handleRange", &FixedJoystick::handleRange).field("deadZone", &FixedJoystick::deadZone).field("handle", &FixedJoystick::handle);
}

bool OnScreenButton::acceptsPointer() const { return isActiveAndEnabled() && UIGroup::interactableAt(object()); }

void OnScreenButton::pointerDown(const PointerEvent&) {
    auto* input = world().service<Input>();
    if (!input) return;
    // Kept so that the release names the same key even if `button` changes meanwhile.
    heldKey_ = "Touch " + button;
    input->keyDown(heldKey_);
}

void OnScreenButton::pointerUp(const PointerEvent&, bool) { onDisable(); }

void OnScreenButton::onDisable() {
    // Empty means nothing is held, so a second call does nothing.
    if (heldKey_.empty()) return;
    if (auto* input = world().service<Input>()) input->keyUp(heldKey_);
    heldKey_.clear();
}

void OnScreenButton::describe(Fields<OnScreenButton>& f) { f.field("button", &OnScreenButton::button); }

}  // namespace engine
