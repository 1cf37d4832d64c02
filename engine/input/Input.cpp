#include "engine/input/Input.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine {

namespace {
struct Binding {
    std::string_view name;
    std::initializer_list<std::string_view> keys;
};
const Binding buttons[] = {
    {"Attack", {"J", "Pad X", "Touch Attack"}},
    {"Roll", {"K", "Space", "Pad A", "Touch Roll"}},
};
constexpr float stickThreshold = 0.5f;

// Keys the game reads by name that a controller gives too, so menus work from the sofa.
constexpr std::pair<std::string_view, std::string_view> keyAliases[] = {
    {"W", "Pad Up"}, {"S", "Pad Down"}, {"Escape", "Pad Start"}};

// In menus only: in play B may be bound to an action, and must not pause the game too.
constexpr std::pair<std::string_view, std::string_view> menuKeyAliases[] = {{"Escape", "Pad B"}};

bool inSet(const std::set<std::string>& keys, std::string_view key, bool inMenus) {
    if (keys.count(std::string(key))) return true;
    for (auto [name, alias] : keyAliases)
        if (name == key && keys.count(std::string(alias))) return true;
    if (inMenus)
        for (auto [name, alias] : menuKeyAliases)
            if (name == key && keys.count(std::string(alias))) return true;
    return false;
}

// The d-pad button the stick points at: the axis pushed further wins, none inside the threshold.
const char* const padDirections[] = {"Pad Right", "Pad Left", "Pad Up", "Pad Down"};
const char* stickDirection(Vec2 stick) {
    if (std::fabs(stick.x) < stickThreshold && std::fabs(stick.y) < stickThreshold) return nullptr;
    if (std::fabs(stick.x) > std::fabs(stick.y)) return padDirections[stick.x > 0 ? 0 : 1];
    return padDirections[stick.y > 0 ? 2 : 3];
}
}  // namespace

bool Input::getKeyDown(std::string_view key) const { return inSet(pressed_, key, inMenus()); }
bool Input::getKey(std::string_view key) const { return inSet(held_, key, inMenus()); }

void Input::useUpKeyDown(const std::string& key) {
    pressed_.erase(key);
    for (auto [name, alias] : keyAliases)
        if (name == key) pressed_.erase(std::string(alias));
    if (inMenus())
        for (auto [name, alias] : menuKeyAliases)
            if (name == key) pressed_.erase(std::string(alias));
}

void Input::setMenuCheck(const void* owner, std::function<bool()> check) {
    menuOwner_ = owner;
    menuCheck_ = std::move(check);
}

void Input::clearMenuCheck(const void* owner) {
    if (owner != menuOwner_) return;  // a newer owner took it over
    menuOwner_ = nullptr;
    menuCheck_ = nullptr;
}

void Input::stepStick(float dt) {
    const char* direction = stickDirection(stick_);
    const bool menus = inMenus();
    if (direction != stickStep_.direction) {
        stickStep_.direction = direction;
        // A push that began in play is the walk's: the menu waits for a fresh one.
        stickStep_.wait = menus ? stickRepeatDelay : -1;
        if (direction && menus) pressed_.insert(direction);
        return;
    }
    if (!direction || stickStep_.wait < 0) return;
    if (!menus) {
        stickStep_.wait = -1;
        return;
    }
    stickStep_.wait -= dt;
    if (stickStep_.wait <= 0) {
        pressed_.insert(direction);
        stickStep_.wait += stickRepeatEvery;
        if (stickStep_.wait <= 0) stickStep_.wait = stickRepeatEvery;  // a long frame steps once, not in a burst
    }
}

float Input::getAxisRaw(std::string_view axis) const {
    auto any = [this](std::initializer_list<const char*> keys) {
        for (auto* k : keys)
            if (held_.count(k)) return true;
        return false;
    };
    float v = 0;
    if (axis == "Horizontal") {
        if (any({"Right", "D", "Pad Right"}) || stick_.x >= stickThreshold) v += 1;
        if (any({"Left", "A", "Pad Left"}) || stick_.x <= -stickThreshold) v -= 1;
    } else if (axis == "Vertical") {
        if (any({"Up", "W", "Pad Up"}) || stick_.y >= stickThreshold) v += 1;
        if (any({"Down", "S", "Pad Down"}) || stick_.y <= -stickThreshold) v -= 1;
    }
    return v;
}

bool Input::getButtonDown(std::string_view button) const {
    for (auto& b : buttons)
        if (b.name == button)
            for (auto k : b.keys)
                if (pressed_.count(std::string(k))) return true;
    return false;
}

bool Input::getButton(std::string_view button) const {
    if (button == "Horizontal" || button == "Vertical") return getAxisRaw(button) != 0;
    for (auto& b : buttons)
        if (b.name == button)
            for (auto k : b.keys)
                if (held_.count(std::string(k))) return true;
    return false;
}

void Input::keyDown(const std::string& key) {
    if (held_.insert(key).second) pressed_.insert(key);
    if (key.starts_with("Pad ")) lastDevice_ = Device::Controller;
    else if (key.starts_with("Touch ")) lastDevice_ = Device::Touch;
    else lastDevice_ = Device::Keyboard;
}

void Input::setTouchCount(int n) {
    touchCount_ = n < 0 ? 0 : n;
    if (touchCount_ > 0) lastDevice_ = Device::Touch;
}

// A stick resting near its middle is no sign of use: only a push past half way counts.
void Input::setStick(Vec2 stick) {
    stick_ = stick;
    if (std::fabs(stick.x) >= stickThreshold || std::fabs(stick.y) >= stickThreshold) lastDevice_ = Device::Controller;
}

void Input::keyUp(const std::string& key) { held_.erase(key); }

void Input::pointerDown(int id, Vec2 position) {
    pointersDown_.insert(id);
    lastDevice_ = id == mousePointer ? Device::Keyboard : Device::Touch;
    pointerActions_.push_back({PointerAction::Down, id, position});
}

void Input::pointerMove(int id, Vec2 position) {
    if (pointersDown_.count(id)) pointerActions_.push_back({PointerAction::Move, id, position});
    else if (id == mousePointer) pointerActions_.push_back({PointerAction::Hover, id, position});
}

void Input::pointerUp(int id, Vec2 position) {
    pointersDown_.erase(id);
    pointerActions_.push_back({PointerAction::Up, id, position});
}

}  // namespace engine
