/*
 * Records the engine's calls to a component for a test to read back. Lifecycle, frame and physics
 * calls go as "label:moment" lines into a journal that several probes can share, told apart by
 * label; trigger and collision calls only raise counters, and on entry also add the other object's
 * name to contactsWith.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace testing_support {

// Writes one line per moment into a shared journal, so tests can check the order of a frame.
class Probe : public engine::Component {
public:
    // Not owned: it has to outlive the probe, as onDestroy still writes to it. While null, notes
    // are dropped but the counters go on.
    std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    int frames = 0, physicsSteps = 0, triggerStays = 0, triggerEnters = 0, triggerLeaves = 0, collisions = 0;
    std::vector<std::string> contactsWith;

    void note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override { ++frames; note("frame"); }
    void onPhysicsStep() override { ++physicsSteps; note("physics"); }
    void onDestroy() override { note("destroy"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onTriggerEnter(engine::SceneObject& o) override { ++triggerEnters; contactsWith.push_back(o.name); }
    void onTriggerStay(engine::SceneObject&) override { ++triggerStays; }
    void onTriggerLeave(engine::SceneObject&) override { ++triggerLeaves; }
    void onCollisionEnter(engine::SceneObject& o) override { ++collisions; contactsWith.push_back(o.name); }
};

}  // namespace testing_support
