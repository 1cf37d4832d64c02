#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISelectable.h"

namespace engine {

namespace {
constexpr float MaxLength = 10000;  // canvas units; far beyond any screen

float heightIn(const UIRect& row, const CanvasRect& parent) {
    return (row.anchorMax.y - row.anchorMin.y) * parent.h + row.size.y;
}

// Sets the row's vertical position so that its top edge lies at `top`.
void placeTop(UIRect& row, const CanvasRect& parent, float top) {
    const float h = heightIn(row, parent);
    const float ay0 = parent.y + row.anchorMin.y * parent.h, ay1 = parent.y + row.anchorMax.y * parent.h;
    const float reference = ay0 + (ay1 - ay0) * row.pivot.y;
    row.anchoredPosition.y = top - (1 - row.pivot.y) * h - reference;
}

// A control the selection may move to: shown, enabled (not necessarily interactable: an unusable
// button is still pointed at, and greyed).
UISelectable* controlOf(SceneObject& row) {
    if (!row.activeInHierarchy()) return nullptr;
    auto* c = row.get<UISelectable>();
    if (!c || !c->enabled()) c = row.getInChildren<UISelectable>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}
}  // namespace

void VerticalLayoutGroup::arrange(const CanvasRect& rect) {
    const auto& children = object().children();
    float total = 0;
    int shown = 0;
    for (auto* child : children)
        if (auto* r = child->get<UIRect>(); r && child->activeSelf()) {
            total += heightIn(*r, rect);
            ++shown;
        }
    if (shown > 1) total += spacing * static_cast<float>(shown - 1);
    const float top = rect.y + rect.h - paddingTop, bottom = rect.y + paddingBottom;

    if (alignment == RowAlignment::Bottom) {
        // Upwards from the last row, so a hidden row waits above the ones under it.
        float edge = bottom;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* r = (*it)->get<UIRect>()) {
                const float h = heightIn(*r, rect);
                placeTop(*r, rect, edge + h);
                if ((*it)->activeSelf()) edge += h + spacing;
            }
        return;
    }
    float edge = alignment == RowAlignment::Top ? top : (top + bottom) / 2 + total / 2;
    for (auto* child : children)
        if (auto* r = child->get<UIRect>()) {
            placeTop(*r, rect, edge);
            if (child->activeSelf()) edge -= heightIn(*r, rect) + spacing;
        }
}

void VerticalLayoutGroup::onCreate() {
    auto& rect = UIRect::of(object());
    rect.rows_ = this;
    // The rows may have been laid out already, before there was a group to place them.
    if (auto* c = rect.canvas()) c->layout();
}

void VerticalLayoutGroup::onDestroy() {
    if (auto* r = object().get<UIRect>(); r && r->rows_ == this) r->rows_ = nullptr;
}

UISelectable* VerticalLayoutGroup::neighbour(const SceneObject& from, int direction) {
    // The row is the ancestor (or `from` itself) whose parent carries the group.
    const SceneObject* row = &from;
    VerticalLayoutGroup* group = nullptr;
    for (; row && row->parent(); row = row->parent())
        if ((group = row->parent()->get<VerticalLayoutGroup>()) && group->enabled()) break;
    if (!row || !group || !group->enabled()) return nullptr;

    const auto& rows = row->parent()->children();
    const int n = static_cast<int>(rows.size());
    int at = 0;
    while (at < n && rows[at] != row) ++at;
    for (int step = 1; step < n; ++step) {
        int i = at + direction * step;
        if (group->wrap) i = (i % n + n) % n;
        else if (i < 0 || i >= n) return nullptr;
        if (auto* c = controlOf(*rows[i])) return c;
    }
    return nullptr;
}

std::optional<FieldProblem> VerticalLayoutGroup::fieldProblem() const {
    return firstProblem({outsideBounds("spacing", spacing, 0, MaxLength),
                         outsideBounds("paddingTop", paddingTop, 0, MaxLength),
                         outsideBounds("paddingBottom", paddingBottom, 0, MaxLength)});
}

void VerticalLayoutGroup::describe(Fields<VerticalLayoutGroup>& f) {
    f.field("spacing", &VerticalLayoutGroup::spacing)
        .field("paddingTop", &VerticalLayoutGroup::paddingTop)
        .field("paddingBottom", &VerticalLayoutGroup::paddingBottom)
        .field("alignment", &VerticalLayoutGroup::alignment)
        .field("wrap", &VerticalLayoutGroup::wrap);
}

}  // namespace engine
