#pragma once
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The input the game reads, by name. Keys are named as SDL names them ("Escape", "Return",
// "Left", "W", "Space"). The platform layer (window events, game controllers) and the scripted
// input of headless runs both feed it through keyDown / keyUp; presses last one frame.
class Input {
public:
    // "Horizontal" and "Vertical": -1, 0 or 1, no smoothing.
    float getAxisRaw(std::string_view axis) const;
    // "Attack", "Roll": pressed this frame / held.
    bool getButtonDown(std::string_view button) const;
    bool getButton(std::string_view button) const;
    bool getKeyDown(std::string_view key) const { return pressed_.count(std::string(key)) > 0; }
    bool getKey(std::string_view key) const { return held_.count(std::string(key)) > 0; }
    int touchCount() const { return touchCount_; }

    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    void setTouchCount(int n) { touchCount_ = n; }
    // Forgets this frame's presses; the runner calls it at the end of every frame.
    void endFrame() { pressed_.clear(); }
    void releaseAll() { held_.clear(); pressed_.clear(); }

private:
    std::set<std::string> held_, pressed_;
    int touchCount_ = 0;
};

}  // namespace engine
