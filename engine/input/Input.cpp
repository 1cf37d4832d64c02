#include "engine/input/Input.h"

namespace engine {

namespace {
struct Binding { std::string_view name; std::initializer_list<std::string_view> keys; };
// Controller buttons arrive as pseudo-keys ("Pad A", "Pad X", "Pad Left", ...).
const Binding buttons[] = {
    {"Attack", {"J", "Pad X"}},
    {"Roll", {"K", "Space", "Pad A"}},
};
}  // namespace

float Input::getAxisRaw(std::string_view axis) const {
    auto any = [this](std::initializer_list<const char*> keys) {
        for (auto* k : keys) if (held_.count(k)) return true;
        return false;
    };
    float v = 0;
    if (axis == "Horizontal") {
        if (any({"Right", "D", "Pad Right"})) v += 1;
        if (any({"Left", "A", "Pad Left"})) v -= 1;
    } else if (axis == "Vertical") {
        if (any({"Up", "W", "Pad Up"})) v += 1;
        if (any({"Down", "S", "Pad Down"})) v -= 1;
    }
    return v;
}

bool Input::getButtonDown(std::string_view button) const {
    for (auto& b : buttons)
        if (b.name == button)
            for (auto k : b.keys) if (pressed_.count(std::string(k))) return true;
    return false;
}

bool Input::getButton(std::string_view button) const {
    if (button == "Horizontal" || button == "Vertical") return getAxisRaw(button) != 0;
    for (auto& b : buttons)
        if (b.name == button)
            for (auto k : b.keys) if (held_.count(std::string(k))) return true;
    return false;
}

void Input::keyDown(const std::string& key) {
    if (held_.insert(key).second) pressed_.insert(key);
}

void Input::keyUp(const std::string& key) { held_.erase(key); }

}  // namespace engine
