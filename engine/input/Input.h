#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The input the game reads, by name. Keys are named as SDL names them ("Escape", "Return",
// "Left", "W", "Space"); controller buttons arrive as pseudo-keys ("Pad A", "Pad X", "Pad Left"...)
// and the on-screen buttons as "Touch Attack" and "Touch Roll", so one binding table covers all.
// The platform layer (handleInputEvent) and the scripted input of headless runs both feed it;
// presses and pointer actions last one frame.
class Input {
public:
    // The kind of device the player used last, for pictures that show its buttons. The mouse
    // counts with the keyboard; a finger, an on-screen button or a touch is the touch screen.
    enum class Device { None, Keyboard, Controller, Touch };
    Device lastDevice() const { return lastDevice_; }

    // "Horizontal" and "Vertical": -1, 0 or 1, no smoothing (keys, d-pad, left stick).
    float getAxisRaw(std::string_view axis) const;
    // "Attack", "Roll": pressed this frame / held.
    bool getButtonDown(std::string_view button) const;
    bool getButton(std::string_view button) const;
    // A controller's d-pad up and down also count as W and S (menu navigation), its Start as Escape.
    bool getKeyDown(std::string_view key) const;
    bool getKey(std::string_view key) const;
    int touchCount() const { return touchCount_; }

    // A press that something has acted on (a menu's submit) counts as no press for the rest of
    // the frame, so the one press does not also act on what the menu opened or closed onto.
    void useUpKeyDown(const std::string& key) { pressed_.erase(key); }

    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    void setTouchCount(int n);

    // The controllers' left stick, each axis -1..1; it counts on the axes past half way.
    void setStick(Vec2 stick);
    Vec2 stick() const { return stick_; }

    // Pointer input (the mouse is pointer 0, fingers have their own ids) in output pixels, y down,
    // as it happened this frame; the user interface takes it at the start of the frame.
    struct PointerAction {
        enum Kind { Down, Move, Up, Hover };  // Hover: the mouse moved with no button down
        Kind kind = Down;
        int id = 0;
        Vec2 position;
    };
    static constexpr int mousePointer = 0;
    void pointerDown(int id, Vec2 position);
    void pointerMove(int id, Vec2 position);
    void pointerUp(int id, Vec2 position);
    const std::vector<PointerAction>& pointerActions() const { return pointerActions_; }
    // Whether a pointer is down.
    bool pointerHeld(int id) const { return pointersDown_.count(id) > 0; }

    // Forgets this frame's presses; the runner calls it at the end of every frame.
    void endFrame() {
        pressed_.clear();
        pointerActions_.clear();
    }
    void releaseAll() {
        held_.clear();
        pressed_.clear();
        pointersDown_.clear();
        stick_ = {};
    }

private:
    std::set<std::string> held_, pressed_;
    int touchCount_ = 0;
    Device lastDevice_ = Device::None;
    Vec2 stick_;
    std::vector<PointerAction> pointerActions_;
    std::set<int> pointersDown_;
};

}  // namespace engine
