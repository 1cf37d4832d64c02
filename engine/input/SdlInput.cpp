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
    Vec2 stick;
    std::set<int> fingers;
    ~Devices() {
        for (auto& [id, pad] : open) SDL_GameControllerClose(pad);
    }
};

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
    return {x * static_cast<float>(ow) / static_cast<float>(ww), y * static_cast<float>(oh) / static_cast<float>(wh)};
}

int fingerPointer(SDL_FingerID finger) { return 1 + static_cast<int>(finger & 0x3fffffff); }

float axisValue(Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; }
}  // namespace

void handleInputEvent(World& world, const SDL_Event& e) {
    auto* input = world.service<Input>();
    if (!input) return;
    auto* display = world.service<Display>();
    const bool phone = display && display->isPhone();
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) input->keyDown(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_KEYUP: input->keyUp(SDL_GetKeyName(e.key.keysym.sym)); break;

        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                logError(std::string("input: cannot open a game controller: ") + SDL_GetError());
                break;
            }
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            auto& c = devices(world);
            if (c.open.count(id)) SDL_GameControllerClose(pad);  // already known (reported twice at start)
            else c.open[id] = pad;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto& c = devices(world);
            if (auto it = c.open.find(e.cdevice.which); it != c.open.end()) {
                SDL_GameControllerClose(it->second);
                c.open.erase(it);
            }
            // Whatever that controller held is let go, or the player would walk on forever.
            if (c.open.empty()) {
                for (Uint8 b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                    if (auto* n = padName(b)) input->keyUp(n);
                c.stick = {};
                input->setStick({});
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (auto* n = padName(e.cbutton.button)) input->keyDown(n);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (auto* n = padName(e.cbutton.button)) input->keyUp(n);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            auto& c = devices(world);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) c.stick.x = axisValue(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) c.stick.y = -axisValue(e.caxis.value);  // SDL's y points down
            else break;
            input->setStick(c.stick);
            break;
        }

        // Touches also arrive as mouse events marked as such; the finger events carry them.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input->pointerDown(Input::mousePointer, toOutput(e.button.windowID, static_cast<float>(e.button.x),
                                                             static_cast<float>(e.button.y)));
            if (phone) input->setTouchCount(1);  // a desktop run as a phone: the mouse is the finger
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input->pointerUp(Input::mousePointer,
                             toOutput(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            if (phone) input->setTouchCount(0);
            break;
        case SDL_MOUSEMOTION:
            // On a phone the mouse is a finger, and a finger does not hover.
            if (e.motion.which == SDL_TOUCH_MOUSEID || (phone && !input->pointerHeld(Input::mousePointer))) break;
            input->pointerMove(Input::mousePointer,
                               toOutput(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 screen = uiScreenSize(world);
            Vec2 at{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
            int id = fingerPointer(e.tfinger.fingerId);
            auto& fingers = devices(world).fingers;
            if (e.type == SDL_FINGERDOWN) {
                fingers.insert(id);
                input->pointerDown(id, at);
            } else if (e.type == SDL_FINGERUP) {
                fingers.erase(id);
                input->pointerUp(id, at);
            } else {
                input->pointerMove(id, at);
            }
            if (e.type != SDL_FINGERMOTION) input->setTouchCount(static_cast<int>(fingers.size()));
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys let go while another window had the focus never arrive.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->releaseAll();
            break;
        default: break;
    }
}

}  // namespace engine
