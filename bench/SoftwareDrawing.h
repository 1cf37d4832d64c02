#pragma once
// A world drawn at 1280 x 720 on SDL's software renderer, as headless runs draw it, and the same
// frame's SDL calls recorded for the bare-SDL side of a comparison.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/DrawRecorder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"

namespace bench {

// Made before the world it draws and kept until after it: the world's textures belong to its renderer.
class SoftwareDrawing {
public:
    SoftwareDrawing() = default;
    SoftwareDrawing(const SoftwareDrawing&) = delete;
    SoftwareDrawing& operator=(const SoftwareDrawing&) = delete;

    bool ok() const { return target_.ok() && renderer_; }

    // The world draws through it from now on; the user interface finds it and draws its menus.
    void install(engine::World& world) {
        world_ = &world;
        if (!target_.ok()) return;
        renderer_ = std::make_shared<engine::Renderer>(target_.renderer(), world.templates().contentRoot());
        renderer_->setSoftwareOutput(target_.surface());
        world.setService<engine::Renderer>(renderer_);
        world.addSystem(renderer_.get());
    }
    engine::Renderer& renderer() { return *renderer_; }
    SDL_Renderer* sdl() const { return target_.renderer(); }

    // One frame drawn, every SDL call of it finished.
    void draw() {
        renderer_->draw(*world_);
        SDL_RenderFlush(target_.renderer());
    }

    // The next frame's drawing as SDL calls, and where its game view lands.
    std::vector<DrawCall> record() {
        DrawRecording r;
        draw();
        return std::move(r.calls);
    }
    ScaleUp scaling() const {
        ScaleUp how;
        how.output = target_.surface();
        how.scale = static_cast<int>(renderer_->pixelScale());
        engine::ScreenRect v = renderer_->viewport();
        engine::Vec3 p{};
        for (auto* c : world_->findAll<engine::Camera>())
            if (c->enabled()) {
                p = c->object().position();
                break;
            }
        const float cx = p.x * engine::pixelsPerUnit, cy = -p.y * engine::pixelsPerUnit;
        const float k = static_cast<float>(how.scale);
        how.x0 = static_cast<int>(v.x - (cx - std::floor(cx) + 1) * k);
        how.y0 = static_cast<int>(v.y - (cy - std::floor(cy) + 1) * k);
        how.clip = {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.w), static_cast<int>(v.h)};
        return how;
    }
    // The recorded calls played back through SDL alone.
    void replay(const std::vector<DrawCall>& calls, const ScaleUp& how) {
        bench::replay(target_.renderer(), calls, how, scratch_);
        SDL_RenderFlush(target_.renderer());
    }

private:
    engine::World* world_ = nullptr;
    engine::SoftwareTarget target_{1280, 720};
    std::shared_ptr<engine::Renderer> renderer_;
    std::vector<Uint32> scratch_;
};

}  // namespace bench
