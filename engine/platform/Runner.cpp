#include "engine/platform/Runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <optional>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/ads/Advertising.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/formats/TiledScene.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/input/VirtualPad.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Display.h"
#include "engine/render/MotionInterpolation.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/PointerClick.h"

namespace engine {

namespace {
constexpr int defaultWidth = 1280, defaultHeight = 720;
constexpr double headlessFrameTime = 1.0 / 60.0;  // double: 60 frames make exactly one second

void problem(const std::string& line) { std::fprintf(stderr, "deepcave: %s\n", line.c_str()); }

// The sound library prints several lines of its own when there is no sound card; the game says
// it once, in its own words, so those are silenced while the device is being opened.
class QuietStderr {
public:
#if defined(__unix__) || defined(__APPLE__)
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, 2);
            close(devNull);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
    }

private:
    int saved_ = -1;
#endif
};

// Controller buttons reach the game as these pseudo-keys (see SdlInput).
bool isKnownKey(const std::string& name) {
    static const char* pads[] = {"Pad A", "Pad B", "Pad X", "Pad Y", "Pad Start", "Pad Back",
                                 "Pad Left", "Pad Right", "Pad Up", "Pad Down"};
    for (auto* p : pads)
        if (name == p) return true;
    return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}
}  // namespace

// Everything SDL: the window or software surface, the renderer, the audio device.
struct Runner::Platform {
    SDL_Window* window = nullptr;
    std::unique_ptr<SoftwareTarget> offscreen;  // headless
    SDL_Renderer* renderer = nullptr;
    bool mixerUp = false;
    // What was last applied to the window, so only changes touch it.
    bool fullScreen = false, cursorVisible = true;
    int vSync = -1;

    ~Platform() {
        if (window && renderer) SDL_DestroyRenderer(renderer);
        offscreen.reset();
        if (window) SDL_DestroyWindow(window);
        if (mixerUp) Mix_CloseAudio();
        IMG_Quit();
        SDL_Quit();
    }
};

Runner::Runner(RunOptions options) : options_(std::move(options)), world_(std::make_unique<World>()) {}

Runner::~Runner() = default;

int Runner::run(const std::string& firstScene) {
    // Nothing runs on a broken script: all of it is read first.
    std::optional<InputScriptPlayer> script;
    if (!options_.inputScript.empty()) {
        try {
            script.emplace(loadInputScript(options_.inputScript, isKnownKey));
        } catch (const std::exception& e) {
            problem(std::string("input script: ") + e.what());
            return 2;
        }
    }

    World& world = *world_;
    if (!options_.contentDir.empty()) {
        std::error_code missing;
        if (!std::filesystem::is_directory(options_.contentDir, missing)) {
            problem("no content folder " + options_.contentDir.string());
            return 1;
        }
        world.templates().setContentRoot(options_.contentDir);
        world.scenes().setContentRoot(options_.contentDir);
    }
    auto display = std::make_shared<Display>();
    auto input = std::make_shared<Input>();
    world.setService<Display>(display);
    world.setService<Input>(input);
    PhysicsWorld::install(world);
    MotionInterpolation::install(world);
    display->headless = options_.headless;
    if (options_.phone) display->platform = Display::Platform::Phone;
    if (options_.seed) world.random.seed(*options_.seed);

    std::filesystem::path dataDir = options_.dataDir;
    if (dataDir.empty()) {
        char* pref = SDL_GetPrefPath("Deepcave studio", "Deepcave");
        if (!pref) {
            problem(std::string("no folder for the save file: ") + SDL_GetError() + "; pass one with --data-dir");
            return 1;
        }
        dataDir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        problem("cannot create the data folder " + dataDir.string() + (ec ? ": " + ec.message() : ""));
        return 1;
    }
    display->persistentDataPath = dataDir;

    auto platform = std::make_unique<Platform>();
    Platform& pf = *platform;
    if (options_.headless) {
        pf.offscreen = std::make_unique<SoftwareTarget>(defaultWidth, defaultHeight);
        if (!pf.offscreen->ok()) {
            problem("cannot create the headless drawing surface: " + pf.offscreen->error());
            return 1;
        }
        pf.renderer = pf.offscreen->renderer();
    } else {
        bool video = false;
        {
            QuietStderr quiet;  // each display system that is not there says so on its own
            video = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        }
        std::string driver = video ? SDL_GetCurrentVideoDriver() : "";
        // SDL falls back to drawing nowhere when there is no screen; that is not a display, unless asked for.
        if (video && !SDL_getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
            video = false;
            SDL_SetError("no screen to open a window on");
        }
        if (!video) {
            problem(std::string("no display available (") + SDL_GetError() + "); use --headless to run without a window");
            return 1;
        }
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        pf.window = SDL_CreateWindow("Deepcave", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, display->windowWidth,
                                     display->windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!pf.window) {
            problem(std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one");
            return 1;
        }
        pf.renderer = SDL_CreateRenderer(pf.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!pf.renderer) pf.renderer = SDL_CreateRenderer(pf.window, -1, SDL_RENDERER_SOFTWARE);
        if (!pf.renderer) {
            problem(std::string("cannot draw into the window: ") + SDL_GetError());
            return 1;
        }
        bool audio = false;
        {
            QuietStderr quiet;
            audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        }
        if (audio) {
            pf.mixerUp = true;
            display->audioAvailable = true;
        } else {
            problem(std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
        }
    }
    IMG_Init(IMG_INIT_PNG);
    // A script that plugs in a controller needs the platform's controller support, with or without a window.
    std::optional<VirtualPad> pad;
    if (script && script->usesPad()) {
        if (options_.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            problem(std::string("input script: no controller support (") + SDL_GetError() + ")");
            return 1;
        }
        pad.emplace();
    }

    auto renderer = std::make_shared<Renderer>(pf.renderer, world.templates().contentRoot());
    if (pf.offscreen) renderer->setSoftwareOutput(pf.offscreen->surface());
    world.setService<Renderer>(renderer);
    world.addSystem(renderer.get());
    addTiledSceneLoader(world);
    if (setup_) setup_(world);

    const std::string& asked = options_.scene;
    const bool jump = !asked.empty() && asked != firstScene && sceneJump_ && world.scenes().exists(firstScene);
    const std::string opening = asked.empty() || jump ? firstScene : asked;
    world.scenes().loadNow(opening);
    if (world.scenes().activeName() != opening || (jump && !world.scenes().exists(asked))) {
        problem("cannot open the first scene '" + (jump ? asked : opening) + "'");
        world.removeSystem(renderer.get());
        return 1;
    }
    if (jump) sceneJump_(world, asked);

    bool paused = false;
    auto setPaused = [&](bool p) {
        if (p == paused) return;
        paused = p;
        world.sendApplicationPause(p);
    };
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 lastTick = SDL_GetPerformanceCounter();
    Uint64 nextDeadline = lastTick;
    bool closing = false;
    int status = 0;

    for (;;) {
        const long long frame = world.time.frameCount + 1;
        SDL_Event e;
        while (!options_.headless && SDL_PollEvent(&e)) {
            handleInputEvent(world, e);  // keys, controllers, mouse and touch
            switch (e.type) {
                case SDL_QUIT: closing = true; break;
                case SDL_APP_WILLENTERBACKGROUND: setPaused(true); break;
                case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_FOCUS_LOST: setPaused(true); break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_FOCUS_GAINED: setPaused(false); break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            if (!display->fullScreen) {
                                display->windowWidth = e.window.data1;
                                display->windowHeight = e.window.data2;
                            }
                            break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }

        if (script) {
            auto apply = [&](int f) {
                auto in = script->at(f);
                for (auto& k : in.up) input->keyUp(k);
                for (auto& k : in.down) input->keyDown(k);
                if (in.touches) input->setTouchCount(*in.touches);
                for (auto& name : in.points)
                    if (!ui::pointAt(world, name))
                        logError("input script, frame " + std::to_string(f) + ": nothing called '" + name + "' to point at");
                for (auto& change : in.pad) {
                    std::string error;
                    if (pad && !pad->apply(change, error)) logError("input script, frame " + std::to_string(f) + ": " + error);
                }
                for (auto& name : in.clicks) {
                    auto result = ui::click(world, name);
                    std::string at = "input script, frame " + std::to_string(f) + ": ";
                    if (result == ui::ClickResult::NoSuchElement) logError(at + "nothing called '" + printableExcerpt(name) + "' to click");
                    else if (result == ui::ClickResult::Ignored) logError(at + "the click on '" + printableExcerpt(name) + "' was not taken");
                }
                if (in.quit) display->quit();
            };
            if (frame == 1) apply(0);  // frame 0 means "before anything runs"
            apply(static_cast<int>(frame));
            // Without a window nothing else reads the platform's events: take the controller's here,
            // in the frame the script moved it.
            if (pad && options_.headless) {
                SDL_PumpEvents();
                while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
                    handleInputEvent(world, e);
            }
        }

        double dt = headlessFrameTime;
        if (!options_.headless) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<double>(now - lastTick) / static_cast<double>(ticksPerSecond);
            if (frame == 1 || dt <= 0) dt = headlessFrameTime;
            if (dt > 0.1) dt = 0.1;  // a stall (a dragged window) must not fling bodies through walls
            lastTick = now;
        }
        world.step(dt);
        input->endFrame();
        if (frameHook_) frameHook_(world);

        const bool last = closing || display->quitRequested ||
                          (options_.frames > 0 && world.time.frameCount >= options_.frames);
        if (last && !options_.screenshot.empty()) {
            std::string error;
            if (!renderer->saveScreenshot(options_.screenshot, error)) {
                problem("cannot write the screenshot " + options_.screenshot.string() + ": " + error);
                status = 1;
            }
        }
        if (!options_.headless) SDL_RenderPresent(pf.renderer);
        if (last) break;

        if (!options_.headless) {
            // Apply what the game asked of the window since the last frame.
            if (display->fullScreen != pf.fullScreen) {
                pf.fullScreen = display->fullScreen;
                SDL_SetWindowFullscreen(pf.window, pf.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                if (!pf.fullScreen) SDL_SetWindowSize(pf.window, display->windowWidth, display->windowHeight);
            }
            // An advertisement's card is closed with a click, so the pointer shows while it is up.
            auto* ads = world.service<Advertising>();
            const bool cursor = display->cursorVisible || (ads && ads->isShowing());
            if (cursor != pf.cursorVisible) {
                pf.cursorVisible = cursor;
                SDL_ShowCursor(pf.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
            }
            if (display->vSyncCount != pf.vSync) {
                pf.vSync = display->vSyncCount;
                SDL_RenderSetVSync(pf.renderer, pf.vSync > 0 ? 1 : 0);
            }
            if (display->targetFrameRate > 0) {
                const Uint64 period = ticksPerSecond / static_cast<Uint64>(display->targetFrameRate);
                nextDeadline += period;
                Uint64 now = SDL_GetPerformanceCounter();
                if (now > nextDeadline + period) nextDeadline = now;  // fell behind: do not sprint to catch up
                while (now < nextDeadline) {
                    Uint64 left = (nextDeadline - now) * 1000 / ticksPerSecond;
                    if (left > 1) SDL_Delay(static_cast<Uint32>(left - 1));
                    now = SDL_GetPerformanceCounter();
                }
            } else {
                nextDeadline = SDL_GetPerformanceCounter();
            }
        }
    }

    if (!options_.report.empty()) {
        std::string error;
        if (!writeReport(world, options_.report, extension_, error)) {
            problem(error);
            status = 1;
        }
    }
    // The scene goes before the renderer and SDL that its components may still hold on to.
    world.removeSystem(renderer.get());
    world_.reset();
    renderer.reset();
    pad.reset();
    platform.reset();
    world_ = std::make_unique<World>();
    return status;
}

}  // namespace engine
