#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Report.h"

namespace engine {

// Runs the game: opens the window (or, headless, a software surface of the same size), installs
// the engine services (display, input, physics, rendering, rooms from Tiled maps), loads the first
// scene and runs frames until the game quits or --frames have run; then writes the screenshot and
// the report. Window events reach the game as input and application pause / resume.
class Runner {
public:
    explicit Runner(RunOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Called once the engine services exist, just before the first scene loads.
    void setSetup(std::function<void(World&)> setup) { setup_ = std::move(setup); }
    void setReportExtension(ReportExtension extension) { extension_ = std::move(extension); }
    // Called after every frame, once that frame's input is forgotten: a driver can look at the
    // world and give the next frame its input, as a player would.
    void setFrameHook(std::function<void(World&)> hook) { frameHook_ = std::move(hook); }
    // How `--scene NAME` starts in NAME once the first scene is open. Without it, or in a content
    // folder that lacks the first scene, NAME is opened in its place.
    void setSceneJump(std::function<void(World&, const std::string&)> jump) { sceneJump_ = std::move(jump); }

    // The exit status: 0 after a normal quit, 1 when the game could not run, 2 for a bad input
    // script. Problems are reported on stderr in one line each.
    int run(const std::string& firstScene);

    World& world() { return *world_; }

private:
    RunOptions options_;
    std::unique_ptr<World> world_;
    std::function<void(World&)> setup_;
    ReportExtension extension_;
    std::function<void(World&)> frameHook_;
    std::function<void(World&, const std::string&)> sceneJump_;
};

// Whether an OpenGL driver naming itself so (its GL_RENDERER string) rasterises on the CPU: Mesa's
// llvmpipe, softpipe and swrast ("Software Rasterizer"), Windows' "GDI Generic" and the "Microsoft
// Basic Render Driver" (WARP, as under WSL). A window on one is drawn with SDL's software renderer instead.
bool isSoftwareGlRenderer(std::string_view glRendererName);

}  // namespace engine
