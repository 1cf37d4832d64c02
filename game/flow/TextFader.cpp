/*
 * Copies the `visible` flag of the character found through the object's parents into the text's
 * animator every frame.
 */
#include "game/flow/TextFader.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "game/scenery/NPC.h"

namespace game {

void TextFader::onStart() {
    // Replaces whatever the field held before the start.
    myAnimator = object().get<engine::Animator>();
    if (!myAnimator) throw engine::MissingObject("the Animator of the text '" + object().name + "'");
}

void TextFader::FadeIn() { myAnimator->setBool("IsTriggered", true); }
void TextFader::FadeOut() { myAnimator->setBool("IsTriggered", false); }

void TextFader::onFrame() {
    if (!myAnimator) return;  // reported once when it started
    // Text with no character to follow stays hidden.
    auto* npc = object().getInParent<NPC>();
    // Set anew each frame, so a FadeIn() or FadeOut() called from elsewhere lasts only until the
    // next pass here.
    if (npc && npc->visible) FadeIn();
    else FadeOut();
}

void TextFader::describe(engine::Fields<TextFader>& f) { f.field("myAnimator", &TextFader::myAnimator); }

}  // namespace game
