#pragma once
#include <string>

struct _SDL_Joystick;

namespace engine {

struct PadChange;

// A game controller that exists only in software (the platform's virtual joystick): scripted runs
// plug it in and press its buttons, and the game receives its input as from a real controller,
// through the platform's own controller events. Needs the platform's controller support started.
class VirtualPad {
public:
    VirtualPad() = default;
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad();

    // Returns false and says why in `error` when the platform cannot make one.
    bool apply(const PadChange& change, std::string& error);
    bool connected() const { return joystick_ != nullptr; }

private:
    void disconnect();
    int deviceIndex_ = -1;
    _SDL_Joystick* joystick_ = nullptr;
};

}  // namespace engine
