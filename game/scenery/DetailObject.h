#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Scenery the player can walk behind: while the player is inside its area it turns see-through,
// so the player stays visible.
class DetailObject : public engine::Component {
public:
    engine::Color c;
    float lerpTime = 1;
    bool isFading = false;
    float minA = 0.4f;
    float maxA = 1;

    // Gradual fades for templates to call; the trigger switches at once instead.
    void FadeIn();
    void FadeOut();

    void onStart() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    void onTriggerLeave(engine::SceneObject& other) override;
    static void describe(engine::Fields<DetailObject>& f);

private:
    engine::SpriteRenderer& sprite();
    void setAlpha(float alpha);
    engine::Sequence fade(float from, float to);
};

}  // namespace game
