#pragma once
#include <functional>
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
    // A controller's d-pad up and down also count as W and S (menu navigation), its Start as Escape;
    // in menus its B counts as Escape too (in play B is left to the game's own bindings).
    bool getKeyDown(std::string_view key) const;
    bool getKey(std::string_view key) const;
    int touchCount() const { return touchCount_; }

    // A press that something has acted on (a menu's submit) counts as no press for the rest of
    // the frame, so the one press does not also act on what the menu opened or closed onto; the
    // controller buttons that stand for the key are used up with it.
    void useUpKeyDown(const std::string& key);

    // Whether a menu has the player's input: B goes back and the left stick steps like the d-pad.
    // The game tells it through `check`, asked afresh at every read so a menu closed mid-frame
    // hands B back to play at once; `owner` alone takes it away again.
    void setMenuCheck(const void* owner, std::function<bool()> check);
    void clearMenuCheck(const void* owner);
    bool inMenus() const { return menuCheck_ && menuCheck_(); }

    // In menus a push of the left stick past half way presses the d-pad that way once, and held
    // presses it again after `stickRepeatDelay`, then every `stickRepeatEvery` seconds. Outside
    // menus the stick only moves; one still pushed when a menu opens must come back first. Called
    // at the start of every frame with the frame's length.
    static constexpr float stickRepeatDelay = 0.4f;
    static constexpr float stickRepeatEvery = 0.12f;
    void stepStick(float dt);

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
        stickStep_ = {};
    }

private:
    std::set<std::string> held_, pressed_;
    int touchCount_ = 0;
    Device lastDevice_ = Device::None;
    Vec2 stick_;
    struct StickStep {
        const char* direction = nullptr;  // the d-pad button the stick points at, if any
        float wait = 0;                   // until it presses again; negative: not until let go
    } stickStep_;
    const void* menuOwner_ = nullptr;
    std::function<bool()> menuCheck_;
    std::vector<PointerAction> pointerActions_;
    std::set<int> pointersDown_;
};

}  // namespace engine
