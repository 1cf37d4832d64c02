#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/ui/Pointer.h"

namespace engine {

class World;
class SceneObject;
class Component;
class Canvas;
class Input;

// The user interface's input: the one selected UI element, which receives submit (Return, Space,
// controller A), and the routing of pointer and touch presses to the topmost element under them.
// An element takes the pointer only when every UI group above it blocks the pointer; the press
// goes to the first pointer target at or above it, which acts only when interactable through its
// groups (a press on a button inside a faded-out group does nothing). Runs at the start of every
// frame, before the components' frame work, on what the platform fed into Input.
class EventSystem : public System {
public:
    // The World's event system, installed (and added to the frame) on first use.
    static EventSystem& of(World& world);

    explicit EventSystem(World& world) : world_(world) {}

    SceneObject* selected() const { return selected_.get(); }
    void setSelected(SceneObject* object) { selected_ = object; }

    // Keys that submit the selected element.
    std::vector<std::string> submitKeys{"Return", "Keypad Enter", "Space", "Pad A"};
    // Keys that step the selected control's value (a slider, a list's choice).
    std::vector<std::string> decreaseKeys{"Left", "Pad Left"};
    std::vector<std::string> increaseKeys{"Right", "Pad Right"};
    // Keys that close an open list, keeping its choice, and go no further (no menu goes back).
    std::vector<std::string> cancelKeys{"Escape", "Pad Start", "Pad B"};

    struct Hit {
        SceneObject* element = nullptr;  // topmost element under the point that takes the pointer
        SceneObject* receiver = nullptr; // the object of the pointer target it belongs to
        PointerTarget* target = nullptr;
        Canvas* canvas = nullptr;
        Vec2 point;                      // canvas units of that canvas
    };
    Hit raycast(Vec2 screen);

    // Pointer input in output pixels; each returns whether a target took it.
    bool pointerDown(int pointerId, Vec2 screen);
    void pointerMove(int pointerId, Vec2 screen);
    // The mouse moved with no button down: the control under it becomes the selected one.
    void hover(Vec2 screen);
    bool pointerUp(int pointerId, Vec2 screen);
    // A press and release at one point, as a scripted click does.
    bool click(Vec2 screen);
    // Submits the selected element when it is active and interactable; returns whether it was.
    bool submit();

    // Lays out every canvas, so positions are current.
    void layoutAll();

    void beginFrame(World& world) override;

private:
    struct Press {
        int id;
        ObjectRef receiver;
        ObjectRef canvas;
    };
    World& world_;
    ObjectRef selected_;
    std::vector<Press> presses_;

    // A cancel key with a list open closes it and is used up; true when it did.
    bool closeOpenListOnCancel(Input& input);
};

}  // namespace engine
