#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UISelectable;

enum class RowAlignment { Top = 0, Middle = 1, Bottom = 2 };
template <>
struct EnumNames<RowAlignment> {
    static const std::vector<std::pair<RowAlignment, const char*>>& values() {
        static const std::vector<std::pair<RowAlignment, const char*>> v = {
            {RowAlignment::Top, "Top"}, {RowAlignment::Middle, "Middle"}, {RowAlignment::Bottom, "Bottom"}};
        return v;
    }
};

// Stacks the children of its object as rows, the first child on top, `spacing` apart, inside its
// rectangle less the padding; each row keeps its own horizontal place and its height. `alignment`
// says which end stays put: with Bottom, a row shown above the others (a menu's "Return") grows the
// stack upwards and the rows under the cursor do not move. A hidden row takes no space and is kept
// where it will appear when shown.
//
// The rows are also the menu's Up and Down: a row's control (the selectable on the row, or the first
// one under it, as in a row of a label and its slider) neighbours the controls of the nearest rows
// above and below that have one that can be selected. A neighbour written on the control itself wins.
class VerticalLayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    RowAlignment alignment = RowAlignment::Top;
    // Past the last row Down goes to the first, and Up from the first to the last.
    bool wrap = false;

    // Places the rows in `rect`, this object's layout rectangle; called by the canvas layout just
    // before it lays out the rows.
    void arrange(const CanvasRect& rect);

    // The control of the nearest row above (-1) or below (+1) the row holding `from`; null when
    // `from` lies in no row of a group.
    static UISelectable* neighbour(const SceneObject& from, int direction);

    static void describe(Fields<VerticalLayoutGroup>& f);
    std::optional<FieldProblem> fieldProblem() const;
    // The group is found through its object's rect, so laying out plain elements asks nothing more.
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace engine
