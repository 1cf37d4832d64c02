/*
 * Carries out scripted controller changes on an SDL virtual joystick. apply handles one PadChange
 * at a time: Connect attaches and opens the device, Disconnect takes it away, and the others set a
 * button or the left stick on the open device. joystick_ is the sign of being connected, so a
 * Connect has to come before any button or stick change.
 */
#include "engine/input/VirtualPad.h"

#include <SDL.h>

#include <cmath>
#include <string_view>

#include "engine/input/InputScript.h"

namespace engine {

namespace {
SDL_GameControllerButton buttonNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        SDL_GameControllerButton button;
    };
    static constexpr Named all[] = {
        {"A", SDL_CONTROLLER_BUTTON_A},         {"B", SDL_CONTROLLER_BUTTON_B},
        {"X", SDL_CONTROLLER_BUTTON_X},         {"Y", SDL_CONTROLLER_BUTTON_Y},
        {"Start", SDL_CONTROLLER_BUTTON_START}, {"Back", SDL_CONTROLLER_BUTTON_BACK},
        {"Up", SDL_CONTROLLER_BUTTON_DPAD_UP},  {"Down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"Left", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"Right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    for (auto& n : all)
        if (n.name == name) return n.button;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Clamped before scaling so that the result fits Sint16: 1 gives 32767, -1 gives -32767, and 2 is
// treated as 1.
Sint16 axisValue(float v) { return static_cast<Sint16>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f)); }
}  // namespace

VirtualPad::~VirtualPad() { disconnect(); }

// Closes the handle before detaching the device under it. Each half is tested on its own, because
// a failed connect can leave a device attached but not open; the resets make a second call do
// nothing.
void VirtualPad::disconnect() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (deviceIndex_ >= 0) SDL_JoystickDetachVirtual(deviceIndex_);
    joystick_ = nullptr;
    deviceIndex_ = -1;
}

bool VirtualPad::apply(const PadChange& change, std::string& error) {
    if (change.kind == PadChange::Connect) {
        // Connecting twice succeeds and keeps the present device.
        if (joystick_) return true;
        // Laid out as a standard controller, so the platform maps its buttons and axes one to one.
        deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
        if (deviceIndex_ >= 0) joystick_ = SDL_JoystickOpen(deviceIndex_);
        if (!joystick_) {
            // The SDL error is read before disconnect, whose own SDL calls could replace it.
            error = std::string("cannot plug in a virtual controller: ") + SDL_GetError();
            disconnect();
            return false;
        }
        return true;
    }
    if (change.kind == PadChange::Disconnect) {
        disconnect();
        return true;
    }
    if (!joystick_) {
        error = "no controller is connected (use 'pad connect' first)";
        return false;
    }
    if (change.kind == PadChange::Stick) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, axisValue(change.x));
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, axisValue(-change.y));  // the platform's y points down
        return true;
    }
    SDL_JoystickSetVirtualButton(joystick_, buttonNamed(change.button), change.kind == PadChange::Down ? 1 : 0);
    return true;
}

}  // namespace engine
