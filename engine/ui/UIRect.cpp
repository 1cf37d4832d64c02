/*
 * Turns anchors, pivot and size into rectangles in canvas units and keeps the object's transform
 * in step. Each layout pass compares the transform with the one it last left, to tell an outside
 * move from a change in the layout fields.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Canvas* UIRect::canvas() const {
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (auto* c = o->get<Canvas>()) return c;
    return nullptr;
}

UIRect& UIRect::of(SceneObject& object) {
    if (auto* r = object.get<UIRect>()) return *r;
    return object.add<UIRect>();
}

void UIRect::onCreate() {
    if (laidOut_) return;
    if (auto* c = canvas()) c->layout();
}

void UIRect::layout(const CanvasRect& parent, Vec2 parentScale, Vec2 origin) {
    const float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
    const float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
    // Anchors at 0 and 1 in a parent 200 wide, with size -20, give a width of 180.
    const float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
    const Vec2 ref{ax0 + (ax1 - ax0) * pivot.x, ay0 + (ay1 - ay0) * pivot.y};

    SceneObject& o = object();
    const Vec2 local = o.localPosition.xy();
    // The local position is compared, so a move of the parent alone does not count as a move of
    // this element.
    if (laidOut_ && !(local == lastLocal_)) {
        // Moved through the transform since the last layout (a cursor sliding, say): keep it.
        Vec3 at = o.position();
        anchoredPosition = Vec2{at.x - origin.x, at.y - origin.y} - ref;
        pivot_ = ref + anchoredPosition;
        lastLocal_ = local;
    } else {
        Vec2 p = ref + anchoredPosition;
        // The transform is written only when the pivot point changes; z is kept.
        if (!laidOut_ || !(p == pivot_)) {
            o.setPosition({origin.x + p.x, origin.y + p.y, o.position().z});
            lastLocal_ = o.localPosition.xy();
        }
        pivot_ = p;
    }
    laidOut_ = true;
    rect_ = {pivot_.x - pivot.x * w, pivot_.y - pivot.y * h, w, h};
    scale_ = {parentScale.x * o.localScale.x, parentScale.y * o.localScale.y};
    // Scaling holds the pivot still: width 100 at scale 2, with a centred pivot at 0, runs from
    // -100 to 100.
    const float vw = w * scale_.x, vh = h * scale_.y;
    visible_ = {pivot_.x - pivot.x * vw, pivot_.y - pivot.y * vh, vw, vh};
}

void UIRect::describe(Fields<UIRect>& f) {
    f.field("anchorMin", &UIRect::anchorMin)
        .field("anchorMax", &UIRect::anchorMax)
        .field("pivot", &UIRect::pivot)
        .field("anchoredPosition", &UIRect::anchoredPosition)
        .field("size", &UIRect::size);
}

}  // namespace engine
