#include "engine/platform/Runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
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
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Display.h"
#include "engine/platform/FramePacer.h"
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

// Everything SDL: the window or software surface, the renderer, the audio device.
struct Platform {
    SDL_Window* window = nullptr;
    std::unique_ptr<SoftwareTarget> offscreen;  // headless
    SDL_Renderer* renderer = nullptr;
    bool mixerUp = false;
    std::optional<VirtualPad> pad;  // a script's controller
    // What was last applied to the window, so only changes touch it.
    bool fullScreen = false, cursorVisible = true;
    int vSync = -1;
    bool windowSurface = false;  // a software renderer drawing into the window's framebuffer

    ~Platform() {
        pad.reset();
        if (window && renderer) SDL_DestroyRenderer(renderer);
        offscreen.reset();
        if (window) SDL_DestroyWindow(window);
        if (mixerUp) Mix_CloseAudio();
        IMG_Quit();
        SDL_Quit();
    }
};

// Nothing runs on a broken script: all of it is read first.
bool readInputScript(const RunOptions& options, std::optional<InputScriptPlayer>& script) {
    if (options.inputScript.empty()) return true;
    try {
        script.emplace(loadInputScript(options.inputScript, isKnownKey));
    } catch (const std::exception& e) {
        problem(std::string("input script: ") + e.what());
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> dataFolder(const RunOptions& options) {
    std::filesystem::path dataDir = options.dataDir;
    if (dataDir.empty()) {
        char* pref = SDL_GetPrefPath("Deepcave studio", "Deepcave");
        if (!pref) {
            problem(std::string("no folder for the save file: ") + SDL_GetError() + "; pass one with --data-dir");
            return std::nullopt;
        }
        dataDir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        problem("cannot create the data folder " + dataDir.string() + (ec ? ": " + ec.message() : ""));
        return std::nullopt;
    }
    return dataDir;
}

// The content folder, the engine's services, the room loader and the save folder, locked for this
// run: all that needs no platform. Without the lock the game plays on and never saves.
bool prepareWorld(World& world, const RunOptions& options, DataFolderLock& lock) {
    if (!options.contentDir.empty()) {
        std::error_code missing;
        if (!std::filesystem::is_directory(options.contentDir, missing)) {
            problem("no content folder " + options.contentDir.string());
            return false;
        }
        world.templates().setContentRoot(options.contentDir);
        world.scenes().setContentRoot(options.contentDir);
    }
    auto display = std::make_shared<Display>();
    world.setService<Display>(display);
    world.setService<Input>(std::make_shared<Input>());
    PhysicsWorld::install(world);
    MotionInterpolation::install(world);
    addTiledSceneLoader(world);
    display->headless = options.headless;
    if (options.phone) display->platform = Display::Platform::Phone;
    if (options.seed) world.random.seed(*options.seed);
    auto dataDir = dataFolder(options);
    if (!dataDir) return false;
    display->persistentDataPath = *dataDir;
    lock = DataFolderLock(*dataDir);
    if (!lock.held()) {
        display->savingRefused = lock.problem();
        problem(lock.problem() + "; this game plays without saving");
    }
    return true;
}

bool openHeadless(Platform& pf) {
    pf.offscreen = std::make_unique<SoftwareTarget>(defaultWidth, defaultHeight);
    if (!pf.offscreen->ok()) {
        problem("cannot create the headless drawing surface: " + pf.offscreen->error());
        return false;
    }
    pf.renderer = pf.offscreen->renderer();
    return true;
}

bool openVideo() {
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
    if (!video) problem(std::string("no display available (") + SDL_GetError() + "); use --headless to run without a window");
    return video;
}

// Whether the renderer draws through OpenGL that a program on the CPU rasterises, as the driver
// names itself (Mesa's llvmpipe, softpipe and swrast).
bool drawsOnSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    constexpr unsigned glRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(glRenderer));
    return name && isSoftwareGlRenderer(name);
}

bool openWindow(Platform& pf, const Display& display) {
    if (!openVideo()) return false;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // A software renderer draws into the window's own framebuffer, not through a texture of it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    pf.window = SDL_CreateWindow("Deepcave", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, display.windowWidth,
                                 display.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!pf.window) {
        problem(std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one");
        return false;
    }
    pf.renderer = SDL_CreateRenderer(pf.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // OpenGL on a software rasteriser costs several times what SDL's own software renderer does
    // drawing into the window's framebuffer, unless the player asked for a renderer by name.
    if (pf.renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && drawsOnSoftwareGl(pf.renderer)) {
        SDL_DestroyRenderer(pf.renderer);
        pf.renderer = nullptr;
    }
    if (!pf.renderer) pf.renderer = SDL_CreateRenderer(pf.window, -1, SDL_RENDERER_SOFTWARE);
    if (pf.renderer) {
        SDL_RendererInfo info{};
        pf.windowSurface = SDL_GetRendererInfo(pf.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    if (!pf.renderer) {
        problem(std::string("cannot draw into the window: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Without a sound device the game runs on, silent.
void openAudio(Platform& pf, Display& display) {
    bool audio = false;
    {
        QuietStderr quiet;
        audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    if (audio) {
        pf.mixerUp = true;
        display.audioAvailable = true;
    } else {
        problem(std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
    }
}

// A script that plugs in a controller needs the platform's controller support, with or without a window.
bool openScriptPad(Platform& pf, const RunOptions& options) {
    if (options.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        problem(std::string("input script: no controller support (") + SDL_GetError() + ")");
        return false;
    }
    pf.pad.emplace();
    return true;
}

// The window with sound, or headless a software surface of the same size.
bool openPlatform(Platform& pf, const RunOptions& options, Display& display, bool scriptUsesPad) {
    if (options.headless) {
        if (!openHeadless(pf)) return false;
    } else {
        if (!openWindow(pf, display)) return false;
        openAudio(pf, display);
    }
    IMG_Init(IMG_INIT_PNG);
    return !scriptUsesPad || openScriptPad(pf, options);
}

std::shared_ptr<Renderer> installRenderer(World& world, Platform& pf) {
    auto renderer = std::make_shared<Renderer>(pf.renderer, world.templates().contentRoot());
    if (pf.offscreen) renderer->setSoftwareOutput(pf.offscreen->surface());
    world.setService<Renderer>(renderer);
    world.addSystem(renderer.get());
    return renderer;
}

// `--scene NAME` either opens NAME in place of the first scene, or, with a jump, opens the first
// scene for what it sets up and then hands over to NAME, even when NAME is the first scene itself:
// asking for a room means playing in it, not looking at the title over it.
bool openFirstScene(World& world, const std::string& firstScene, const std::string& asked,
                    const std::function<void(World&, const std::string&)>& sceneJump) {
    const bool jump = !asked.empty() && sceneJump && world.scenes().exists(firstScene);
    const std::string opening = asked.empty() || jump ? firstScene : asked;
    world.scenes().loadNow(opening);
    if (world.scenes().activeName() != opening || (jump && !world.scenes().exists(asked))) {
        problem("cannot open the first scene '" + (jump ? asked : opening) + "'");
        return false;
    }
    // A room the content check refuses is not played: said in the check's own words.
    if (jump)
        if (auto why = world.scenes().refusal(asked); !why.empty()) {
            problem("cannot play the scene '" + asked + "': " + why);
            return false;
        }
    if (jump) sceneJump(world, asked);
    return true;
}

// What the window tells the game: input, closing, pausing when hidden, its new size.
struct WindowEvents {
    bool closing = false;
    bool paused = false;

    void setPaused(World& world, bool p) {
        if (p == paused) return;
        paused = p;
        world.sendApplicationPause(p);
    }

    void poll(World& world, Display& display, Renderer& renderer) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handleInputEvent(world, e);  // keys, controllers, mouse and touch
            if (e.type == SDL_QUIT) closing = true;
            else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) renderer.forgetStaticArt();
            else if (e.type == SDL_APP_WILLENTERBACKGROUND) setPaused(world, true);
            else if (e.type == SDL_APP_DIDENTERFOREGROUND) setPaused(world, false);
            else if (e.type == SDL_WINDOWEVENT) windowEvent(world, display, e.window);
        }
    }

    void windowEvent(World& world, Display& display, const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST: setPaused(world, true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: setPaused(world, false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (!display.fullScreen) {
                    display.windowWidth = e.data1;
                    display.windowHeight = e.data2;
                }
                break;
            default: break;
        }
    }
};

// One frame of the input script: keys, touches, pointing, the controller, clicks and quitting.
void applyScriptFrame(World& world, InputScriptPlayer& script, Platform& pf, int f) {
    auto& input = world.requireService<Input>();
    auto in = script.at(f);
    const std::string at = "input script, frame " + std::to_string(f) + ": ";
    for (auto& k : in.up) input.keyUp(k);
    for (auto& k : in.down) input.keyDown(k);
    if (in.touches) input.setTouchCount(*in.touches);
    for (auto& name : in.points)
        if (!ui::pointAt(world, name)) logError(at + "nothing called '" + name + "' to point at");
    for (auto& change : in.pad) {
        std::string error;
        if (pf.pad && !pf.pad->apply(change, error)) logError(at + error);
    }
    for (auto& name : in.clicks) {
        auto result = ui::click(world, name);
        if (result == ui::ClickResult::NoSuchElement) logError(at + "nothing called '" + printableExcerpt(name) + "' to click");
        else if (result == ui::ClickResult::Ignored) logError(at + "the click on '" + printableExcerpt(name) + "' was not taken");
    }
    if (in.quit) world.requireService<Display>().quit();
}

void applyScript(World& world, InputScriptPlayer& script, Platform& pf, bool headless, long long frame) {
    if (frame == 1) applyScriptFrame(world, script, pf, 0);  // frame 0 means "before anything runs"
    applyScriptFrame(world, script, pf, static_cast<int>(frame));
    // Without a window nothing else reads the platform's events: take the controller's here, in the
    // frame the script moved it.
    if (pf.pad && headless) {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
            handleInputEvent(world, e);
    }
}

// Frame time: fixed headless; measured in a window, and kept short after a stall (a dragged
// window) so that bodies are not flung through walls. Also keeps a window to its frame rate.
class FrameClock {
public:
    double next(bool fixed, long long frame) {
        if (fixed) return headlessFrameTime;
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - lastTick_) / static_cast<double>(perSecond_);
        lastTick_ = now;
        if (frame == 1 || dt <= 0) return headlessFrameTime;
        return std::min(dt, 0.1);
    }

    void pace(int targetFrameRate) { pacer_.pace(targetFrameRate); }

private:
    Uint64 perSecond_ = SDL_GetPerformanceFrequency();
    Uint64 lastTick_ = SDL_GetPerformanceCounter();
    FramePacer pacer_;
};

// What the game asked of the window since the last frame.
void applyWindowSettings(Platform& pf, World& world, const Display& display) {
    if (display.fullScreen != pf.fullScreen) {
        pf.fullScreen = display.fullScreen;
        SDL_SetWindowFullscreen(pf.window, pf.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!pf.fullScreen) SDL_SetWindowSize(pf.window, display.windowWidth, display.windowHeight);
    }
    // An advertisement's card is closed with a click, so the pointer shows while it is up.
    auto* ads = world.service<Advertising>();
    const bool cursor = display.cursorVisible || (ads && ads->isShowing());
    if (cursor != pf.cursorVisible) {
        pf.cursorVisible = cursor;
        SDL_ShowCursor(pf.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    }
    if (display.vSyncCount != pf.vSync) {
        pf.vSync = display.vSyncCount;
        SDL_RenderSetVSync(pf.renderer, pf.vSync > 0 ? 1 : 0);
    }
}

bool writeScreenshot(Renderer& renderer, const std::filesystem::path& file) {
    std::string error;
    if (renderer.saveScreenshot(file, error)) return true;
    problem("cannot write the screenshot " + file.string() + ": " + error);
    return false;
}

int runFrames(World& world, Platform& pf, Renderer& renderer, std::optional<InputScriptPlayer>& script,
              const RunOptions& options, const std::function<void(World&)>& frameHook) {
    auto& display = world.requireService<Display>();
    auto& input = world.requireService<Input>();
    WindowEvents window;
    FrameClock clock;
    int status = 0;
    for (;;) {
        const long long frame = world.time.frameCount + 1;
        if (!options.headless) window.poll(world, display, renderer);
        // A resized window gets a new framebuffer; the view is scaled straight into whichever is current.
        if (pf.windowSurface) renderer.setSoftwareOutput(SDL_GetWindowSurface(pf.window));
        if (script) applyScript(world, *script, pf, options.headless, frame);
        world.step(clock.next(options.headless, frame));
        input.endFrame();
        if (frameHook) frameHook(world);

        const bool last = window.closing || display.quitRequested ||
                          (options.frames > 0 && world.time.frameCount >= options.frames);
        if (last && !options.screenshot.empty() && !writeScreenshot(renderer, options.screenshot)) status = 1;
        if (!options.headless) SDL_RenderPresent(pf.renderer);
        if (last) break;
        if (!options.headless) {
            applyWindowSettings(pf, world, display);
            clock.pace(display.targetFrameRate);
        }
    }
    return status;
}

bool writeOutputs(World& world, const RunOptions& options, const ReportExtension& extension) {
    if (options.report.empty()) return true;
    std::string error;
    if (writeReport(world, options.report, extension, error)) return true;
    problem(error);
    return false;
}

}  // namespace

bool isSoftwareGlRenderer(std::string_view glRendererName) {
    std::string name(glRendererName);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic", "basic render driver"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

Runner::Runner(RunOptions options) : options_(std::move(options)), world_(std::make_unique<World>()) {}

Runner::~Runner() = default;

int Runner::run(const std::string& firstScene) {
    std::optional<InputScriptPlayer> script;
    if (!readInputScript(options_, script)) return 2;
    DataFolderLock lock;  // outlives the world and everything that may save
    if (!prepareWorld(*world_, options_, lock)) return 1;
    auto platform = std::make_unique<Platform>();
    if (!openPlatform(*platform, options_, world_->requireService<Display>(), script && script->usesPad())) return 1;
    auto renderer = installRenderer(*world_, *platform);
    if (setup_) setup_(*world_);

    int status = 1;
    if (openFirstScene(*world_, firstScene, options_.scene, sceneJump_)) {
        status = runFrames(*world_, *platform, *renderer, script, options_, frameHook_);
        if (!writeOutputs(*world_, options_, extension_)) status = 1;
    }
    // The scene goes before the renderer and SDL that its components may still hold on to.
    world_->removeSystem(renderer.get());
    world_.reset();
    renderer.reset();
    platform.reset();
    world_ = std::make_unique<World>();
    return status;
}

}  // namespace engine
