#pragma once
#include "engine/core/Math.h"

namespace engine {

class Canvas;

// One pointer (the mouse, a finger, a scripted click) over a canvas.
struct PointerEvent {
    int pointerId = 0;
    Vec2 screen;  // output pixels, y down
    Vec2 point;   // canvas units of the canvas that was hit
    Canvas* canvas = nullptr;
};

// What a UI component implements to take pointer presses. The event system sends the press to
// the first target at or above the element hit, and the drags and the release to the same one.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // Whether a press may start now (interactable through its groups); a refused press is swallowed.
    virtual bool acceptsPointer() const = 0;
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerDrag(const PointerEvent&) {}
    // `over`: released over the element it was pressed on (a click).
    virtual void pointerUp(const PointerEvent&, bool /*over*/) {}
    // Extra area that catches the pointer before anything else of the canvas (an open list).
    virtual bool capturesPopup(Vec2 /*point*/) const { return false; }
};

}  // namespace engine
