/*
 * Translates SDL events into calls on the World's Input service. handleInputEvent picks a branch
 * by event type, and the helpers work out a key name, a stick position or a pointer position to
 * pass on. What has to outlast one event (open controllers, the last stick position, the fingers
 * down) sits in a Devices service kept by the World. Controller buttons become key names such as
 * "Pad A", so they take the same keyDown and keyUp path as the keyboard.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <map>
#include <set>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Buttons without a name here give nullptr, and callers must test for it: such a button is dropped
// and never reaches Input.
const char* padName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "Pad A";
        case SDL_CONTROLLER_BUTTON_B: return "Pad B";
        case SDL_CONTROLLER_BUTTON_X: return "Pad X";
        case SDL_CONTROLLER_BUTTON_Y: return "Pad Y";
        case SDL_CONTROLLER_BUTTON_START: return "Pad Start";
        case SDL_CONTROLLER_BUTTON_BACK: return "Pad Back";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Pad Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Pad Right";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Pad Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Pad Down";
        default: return nullptr;
    }
}

// The controllers that are plugged in, by joystick instance id, closed with the World; and the
// fingers on the screen.
struct Devices {
    std::map<SDL_JoystickID, SDL_GameController*> open;
    // Both axes as last reported, since an SDL axis event carries only one of them.
    Vec2 stick;
    std::set<int> fingers;
    ~Devices() {
        for (auto& [id, pad] : open) SDL_GameControllerClose(pad);
    }
};

// Made on first use, so a World that never sees a controller or a finger has no Devices.
Devices& devices(World& world) {
    if (auto* c = world.service<Devices>()) return *c;
    auto c = std::make_shared<Devices>();
    world.setService<Devices>(c);
    return *c;
}

// SDL gives mouse positions in window points; the user interface works in output pixels.
Vec2 toOutput(Uint32 windowId, float x, float y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return {x, y};
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(window);
    if (!r || ww <= 0 || wh <= 0 || SDL_GetRendererOutputSize(r, &ow, &oh) != 0) return {x, y};
    // Scales by output size over window size: in a window 800 points wide with 1600 pixels of
    // output, x = 100 becomes 200. Without a window, a renderer or usable sizes the position
    // passes through unscaled.
    return {x * static_cast<float>(ow) / static_cast<float>(ww), y * static_cast<float>(oh) / static_cast<float>(wh)};
}

// Keeps the low 30 bits of SDL's 64-bit id and adds 1, so the result fits an int and is at least
// 1: finger 0 becomes pointer 1.
int fingerPointer(SDL_FingerID finger) { return 1 + static_cast<int>(finger & 0x3fffffff); }

// Sint16 reaches one further below zero than above, so each side has its own divisor: -32768 gives
// exactly -1 and 32767 exactly 1.
float axisValue(Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; }

void openController(World& world, int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        logError(std::string("input: cannot open a game controller: ") + SDL_GetError());
        return;
    }
    // The device index only serves to open the controller; the instance id is what the removal
    // event will carry, so the map is keyed by it.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    auto& c = devices(world);
    // SDL counts the opens of a controller, so this close gives back only the extra one and the
    // stored pointer stays valid.
    if (c.open.count(id)) SDL_GameControllerClose(pad);  // already known (reported twice at start)
    else c.open[id] = pad;
}

void closeController(World& world, Input& input, SDL_JoystickID id) {
    auto& c = devices(world);
    if (auto it = c.open.find(id); it != c.open.end()) {
        SDL_GameControllerClose(it->second);
        c.open.erase(it);
    }
    // Whatever that controller held is let go, or the player would walk on forever.
    if (c.open.empty()) {
        // The key names do not tell controllers apart, so the release waits until the last one is
        // gone. Every named button is released, held or not.
        for (Uint8 b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (auto* n = padName(b)) input.keyUp(n);
        // The stored stick has to be cleared along with Input's, or the next controller's first x
        // movement would bring the old y back.
        c.stick = {};
        input.setStick({});
    }
}

// Updates one axis of the stored stick and sends both, so pushing right while already up keeps the
// up. Other axes leave before setStick.
void moveStick(World& world, Input& input, const SDL_ControllerAxisEvent& e) {
    auto& c = devices(world);
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) c.stick.x = axisValue(e.value);
    else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) c.stick.y = -axisValue(e.value);  // SDL's y points down
    else return;
    input.setStick(c.stick);
}

// Touches also arrive as mouse events marked as such; the finger events carry them.
void mouseButton(Input& input, const SDL_MouseButtonEvent& e, bool phone) {
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    const Vec2 at = toOutput(e.windowID, static_cast<float>(e.x), static_cast<float>(e.y));
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    if (down) input.pointerDown(Input::mousePointer, at);
    else input.pointerUp(Input::mousePointer, at);
    if (phone) input.setTouchCount(down ? 1 : 0);  // a desktop run as a phone: the mouse is the finger
}

void mouseMotion(Input& input, const SDL_MouseMotionEvent& e, bool phone) {
    // On a phone the mouse is a finger, and a finger does not hover.
    if (e.which == SDL_TOUCH_MOUSEID || (phone && !input.pointerHeld(Input::mousePointer))) return;
    input.pointerMove(Input::mousePointer, toOutput(e.windowID, static_cast<float>(e.x), static_cast<float>(e.y)));
}

// SDL gives finger positions as fractions of the window, so they are multiplied by the interface's
// screen size: 0.5 on a screen 1080 wide is 540.
void finger(World& world, Input& input, const SDL_TouchFingerEvent& e) {
    Vec2 screen = uiScreenSize(world);
    Vec2 at{e.x * screen.x, e.y * screen.y};
    int id = fingerPointer(e.fingerId);
    auto& fingers = devices(world).fingers;
    if (e.type == SDL_FINGERDOWN) {
        fingers.insert(id);
        input.pointerDown(id, at);
    } else if (e.type == SDL_FINGERUP) {
        fingers.erase(id);
        input.pointerUp(id, at);
    } else {
        input.pointerMove(id, at);
    }
    // The count comes from the set of ids, so a finger reported down twice counts once: two
    // fingers down give 2, and lifting one gives 1. Motion cannot change it.
    if (e.type != SDL_FINGERMOTION) input.setTouchCount(static_cast<int>(fingers.size()));
}
}  // namespace

void handleInputEvent(World& world, const SDL_Event& e) {
    auto* input = world.service<Input>();
    if (!input) return;
    auto* display = world.service<Display>();
    // Without a Display service the run counts as a desktop one.
    const bool phone = display && display->isPhone();
    switch (e.type) {
        case SDL_KEYDOWN:
            // The system repeats a held key; only the first press is passed on.
            if (!e.key.repeat) input->keyDown(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_KEYUP: input->keyUp(SDL_GetKeyName(e.key.keysym.sym)); break;
        // Here `which` is a device index, while in the removal event below it is an instance id;
        // the two must not be mixed up.
        case SDL_CONTROLLERDEVICEADDED: openController(world, e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closeController(world, *input, e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (auto* n = padName(e.cbutton.button)) input->keyDown(n);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (auto* n = padName(e.cbutton.button)) input->keyUp(n);
            break;
        case SDL_CONTROLLERAXISMOTION: moveStick(world, *input, e.caxis); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouseButton(*input, e.button, phone); break;
        case SDL_MOUSEMOTION: mouseMotion(*input, e.motion, phone); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: finger(world, *input, e.tfinger); break;
        case SDL_WINDOWEVENT:
            // Keys let go while another window had the focus never arrive.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->releaseAll();
            break;
        default: break;
    }
}

}  // namespace engine
