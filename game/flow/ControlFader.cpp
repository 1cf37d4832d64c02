#include "game/flow/ControlFader.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/flow/UIFader.h"

namespace game {

void ControlFader::onFrame() {
    auto* input = world().service<engine::Input>();
    if (!input || input->touchCount() == 0) return;
    // Every touched frame restarts the fade-outs until the first of them has ended; from then on
    // `finished` stays set and the hints stay hidden.
    for (UIFader* hint : {movement.get(), attack.get(), roll.get(), pause.get()})
        if (hint && !hint->finished) hint->FadeOut();
}

void ControlFader::describe(engine::Fields<ControlFader>& f) {
    f.field("movement", &ControlFader::movement).field("attack", &ControlFader::attack).field("roll", &ControlFader::roll)
        .field("pause", &ControlFader::pause);
}

}  // namespace game
