/*
 * Maps a quality level to a row of one fixed table, taking the level from the world's Display when
 * given a world.
 */
#include "engine/render/Quality.h"

#include "engine/core/World.h"
#include "engine/platform/Display.h"

namespace engine {

const QualitySettings& qualitySettings(int level) {
    static const QualitySettings levels[6] = {
        {0.25f, false, false, false, false},  // Fastest
        {0.5f, false, false, false, false},   // Fast
        {0.75f, true, false, false, false},   // Simple
        {1.0f, true, true, false, false},     // Good
        {1.0f, true, true, true, false},      // Beautiful
        {1.0f, true, true, true, true},       // Fantastic
    };
    // Levels outside the table use its nearest end: -1 reads row 0 and 9 reads row 5.
    return levels[level < 0 ? 0 : (level > 5 ? 5 : level)];
}

const QualitySettings& qualitySettings(const World& world) {
    auto* d = world.service<Display>();
    return qualitySettings(d ? d->qualityLevel : 5);
}

}  // namespace engine
