#pragma once
#include <string_view>

namespace engine {
class World;
namespace ui {

enum class ClickResult {
    NoSuchElement,  // no active UI element of that name
    Ignored,        // the click landed, but on nothing that took it (not interactable, covered, ...)
    Handled,        // a pointer target took the press and the release
};

// A pointer click (press and release) at the centre of the first active UI element of that name,
// through the same hit and interactable rules as a real one: whatever lies on top there receives it.
ClickResult click(World& world, std::string_view name);

// The same; true when something handled it.
bool clickByName(World& world, std::string_view name);

// Moves the mouse, with no button down, over the centre of the first active UI element of that
// name; the user interface sees the move at the start of the next frame. False when there is none.
bool pointAt(World& world, std::string_view name);

}  // namespace ui
}  // namespace engine
