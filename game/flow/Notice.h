#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Sequence.h"

namespace game {

// A short line shown over play for a few seconds (a saved game that could not be read, say).
// Sits on a UI object with a group and a text label; shown from anywhere through `show`.
class Notice : public engine::Component {
public:
    float seconds = 3;  // fully shown for this long, then faded out over half a second

    void Show(const std::string& text);
    // Shows `text` on the first notice of the game; without one the text only goes to the log.
    static void show(engine::World& world, const std::string& text);

    void onStart() override;
    static void describe(engine::Fields<Notice>& f);

private:
    engine::Sequence showFor(float shown);
    int shown_ = 0;  // counts calls, so an earlier showing does not hide a later one
};

}  // namespace game
