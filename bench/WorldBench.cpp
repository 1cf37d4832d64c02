// How long one frame of the engine takes, without drawing, as rooms fill up with moving bodies.
#include <benchmark/benchmark.h>

#include "engine/Headless.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace {

// Times two costs on a headless world: stepping a crowd of bodies, and copying a small template.
// Each body in the crowd gets a small random sideways push every frame, which works against its
// drag and keeps it from settling for good.
class Wanderer : public engine::Component {
public:
    void onFrame() override {
        if (auto* rb = object().get<engine::RigidBody>()) rb->addImpulse({world().random.range(-0.1f, 0.1f), 0});
    }
};

void FrameWithBodies(benchmark::State& state) {
    engine::Headless h;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = h.world.create("Body");
        // Rows of 40, so body 41 starts at (0.9, 0.9). Circles of radius 0.4 are 0.8 wide:
        // neighbours start 0.1 apart, and a short drift brings contact.
        o.localPosition = {static_cast<float>(i % 40) * 0.9f, static_cast<float>(i / 40) * 0.9f, 0};
        o.add<engine::RigidBody>([](engine::RigidBody& rb) { rb.linearDrag = 1; });
        o.add<engine::CircleCollider>([](engine::CircleCollider& c) { c.radius = 0.4f; });
        o.add<Wanderer>();
    }
    h.step(10);
    for (auto _ : state) h.step();
    state.counters["bodies"] = n;
}
BENCHMARK(FrameWithBodies)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

void TemplateCopy(benchmark::State& state) {
    engine::Headless h;
    h.world.templates().define("Prefabs/Bench", engine::json::parse(R"({
        "name": "Rock", "components": [{"type": "RigidBody", "bodyType": "Static"}, {"type": "BoxCollider"}],
        "children": [{"name": "Shadow"}, {"name": "Shine"}]})"));
    for (auto _ : state) {
        auto& o = h.world.templates().instantiate("Prefabs/Bench", engine::Vec3{1, 2, 0});
        h.world.destroy(o);
        // Timed as well: destroyed objects go at the end of a frame, so without this step the
        // copies would pile up.
        h.step();
    }
}
BENCHMARK(TemplateCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
