#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class VerticalLayoutGroup;

// A rectangle in canvas units: origin at the canvas centre, y up, (x, y) its bottom-left corner.
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    bool operator==(const CanvasRect&) const = default;
};

// Where a UI element sits inside its parent's rectangle. The anchors are fractions of the parent
// rectangle (equal anchors: a point; apart: a span that stretches with the parent); the pivot is a
// fraction of the element's own rectangle; `anchoredPosition` goes from the anchor reference point
// to the pivot; `size` is the element's size, added to the anchors' span when they are apart.
//
// The layout keeps the scene object's transform in canvas units (its world position is its
// canvas's position plus its pivot point), so positions of UI elements compare across the canvas,
// and moving the object through its transform moves the element: the layout takes such a move
// into `anchoredPosition` instead of undoing it.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 size{100, 100};

    // As of the last layout, in canvas units: the layout rectangle, and the one drawn and hit
    // (scaled about the pivot by the objects' local scales).
    const CanvasRect& rect() const { return rect_; }
    const CanvasRect& visibleRect() const { return visible_; }
    Vec2 pivotPoint() const { return pivot_; }
    // The layout group on the same object, which places the children; set by the group itself.
    VerticalLayoutGroup* layoutGroup() const { return rows_; }

    // The canvas this element belongs to, active or not; null outside any canvas.
    Canvas* canvas() const;

    // The element's UIRect, added with its defaults when the object has none.
    static UIRect& of(SceneObject& object);

    static void describe(Fields<UIRect>& f);
    void onCreate() override;

private:
    friend class Canvas;
    void layout(const CanvasRect& parent, Vec2 parentScale, Vec2 canvasOrigin);
    CanvasRect rect_, visible_;
    Vec2 pivot_;
    Vec2 scale_{1, 1};
    Vec2 lastLocal_;
    bool laidOut_ = false;
    friend class VerticalLayoutGroup;
    VerticalLayoutGroup* rows_ = nullptr;
};

}  // namespace engine
