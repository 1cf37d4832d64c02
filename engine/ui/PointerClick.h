#pragma once
#include <string_view>

namespace engine {
class World;
namespace ui {

// A pointer click on the first active UI element of that name; false when there is none.
// Placeholder until the user interface lands: nothing can be clicked yet.
inline bool clickByName(World&, std::string_view) { return false; }

}  // namespace ui
}  // namespace engine
