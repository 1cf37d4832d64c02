/*
 * Numbers the sorting layers by name and lists the sprite renderer's data fields.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

int sortingLayerIndex(std::string_view name) {
    static std::vector<std::string> layers = {"Background", "Default", "Foreground"};
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    // An unknown name is added and keeps its index for the rest of the run: the first new one gets
    // 3, the next 4. Even a misspelt name therefore gets a layer, in front of the three built-in
    // ones.
    layers.emplace_back(name);
    return static_cast<int>(layers.size()) - 1;
}

void SpriteRenderer::describe(Fields<SpriteRenderer>& f) {
    f.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingLayer", &SpriteRenderer::sortingLayer)
        .field("order", &SpriteRenderer::order)
        .field("castShadow", &SpriteRenderer::castShadow)
        .field("outlineColor", &SpriteRenderer::outlineColor);
}

}  // namespace engine
