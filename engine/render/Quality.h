#pragma once

namespace engine {

class World;

// What each quality level (0 "Fastest" .. 5 "Fantastic") changes on screen.
struct QualitySettings {
    float particleMultiplier;   // scales every emission count
    bool linearTextFiltering;   // smooth rather than blocky scaled text
    bool dropShadows;           // soft shadows under characters and objects
    bool vignette;              // darkened, cave-lit screen edges
    bool particleGlow;          // additive halo around each particle
};

const QualitySettings& qualitySettings(int level);
// The settings of the world's Display, or of the highest level when there is none (tests).
const QualitySettings& qualitySettings(const World& world);

}  // namespace engine
