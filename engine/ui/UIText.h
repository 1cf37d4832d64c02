#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
template <>
struct EnumNames<TextAlignment> {
    static const std::vector<std::pair<TextAlignment, const char*>>& values() {
        static const std::vector<std::pair<TextAlignment, const char*>> v = {
            {TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"}, {TextAlignment::Right, "Right"}};
        return v;
    }
};

// A label in the element's rectangle, in the game's font, centred vertically. `fontSize` is the
// line height in canvas units. Labels let the pointer through unless told otherwise.
class UIText : public UIGraphic {
public:
    UIText() { raycastTarget = false; }
    std::string text;
    float fontSize = 12;
    TextAlignment alignment = TextAlignment::Center;

    static void describe(Fields<UIText>& f);
};

// A label placed in the world at its object's position (centred there), drawn over the room and
// under the user interface. `fontSize` is in art pixels, so it scales with the room.
class WorldText : public Component {
public:
    std::string text;
    float fontSize = 8;
    Color color = Color::white();

    static void describe(Fields<WorldText>& f);
    void onCreate() override;
    void onDestroy() override;

private:
    int overlay_ = 0;
};

}  // namespace engine
