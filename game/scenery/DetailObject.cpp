/*
 * Changes the sprite's alpha when something tagged "Player" enters or leaves its trigger. `c`
 * holds the colour last written, and setAlpha is the one place that writes it to the sprite.
 */
#include "game/scenery/DetailObject.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

engine::SpriteRenderer& DetailObject::sprite() { return object().require<engine::SpriteRenderer>(); }

// Taken before alpha changes so the tint survives: (1, 0.5, 0.5, 1) set to alpha 0.4 becomes (1,
// 0.5, 0.5, 0.4).
void DetailObject::onStart() { c = sprite().color; }

void DetailObject::setAlpha(float alpha) {
    c.a = alpha;
    sprite().color = c;
}

void DetailObject::onTriggerEnter(engine::SceneObject& other) {
    // Applied at once, without looking at isFading.
    if (other.tag == "Player") setAlpha(minA);
}

void DetailObject::onTriggerLeave(engine::SceneObject& other) {
    if (other.tag == "Player") setAlpha(maxA);
}

void DetailObject::FadeIn() {
    // Both directions share this flag, so a fade out is also refused until a running fade in
    // clears it.
    if (isFading) return;
    isFading = true;
    start(fade(minA, maxA));
}

void DetailObject::FadeOut() {
    if (isFading) return;
    isFading = true;
    start(fade(maxA, minA));
}

engine::Sequence DetailObject::fade(float from, float to) {
    while (sprite().color != c) {
        setAlpha(engine::lerp(from, to, lerpTime));
        co_await engine::nextFrame();
    }
    isFading = false;
}

void DetailObject::describe(engine::Fields<DetailObject>& f) {
    f.field("c", &DetailObject::c)
        .field("lerpTime", &DetailObject::lerpTime)
        .field("isFading", &DetailObject::isFading)
        .field("minA", &DetailObject::minA)
        .field("maxA", &DetailObject::maxA);
}

}  // namespace game
