#pragma once
#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace game {

// The break shared by every shot that flies until it touches something: the effect is left where
// the shot is, the body stops at once so the rest of the frame's steps cannot report it again, and
// the object goes at the end of the frame. A second contact reported in the same step breaks nothing.
void breakShot(engine::Component& shot, const engine::TemplateRef& particles);

}  // namespace game
