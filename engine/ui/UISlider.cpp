/*
 * Maps between a numeric range and a position along the slider's width. Presses, drags and key
 * steps all end in setValue, which clamps, moves the handle and then notifies. The handle is
 * placed from the normalized value, so it follows silent changes too.
 */
#include "engine/ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UIRect.h"

namespace engine {

float UISlider::clampValue(float v) const {
    // The range may run backwards, with minValue above maxValue, but std::clamp needs its bounds
    // in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!(v == v)) v = lo;  // NaN
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float UISlider::normalizedValue() const {
    // An empty range gives 0 instead of dividing by zero. For a range from 10 down to 0, the value
    // 2.5 gives 0.75.
    return maxValue == minValue ? 0 : clamp01((clampValue(value) - minValue) / (maxValue - minValue));
}

void UISlider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    placeHandle();
}

void UISlider::setValue(float v) {
    float before = value;
    setValueWithoutNotify(v);
    if (value == before) return;
    auto handlers = onValueChanged;
    float now = value;
    for (auto& h : handlers)
        if (h) world().guarded(this, "value changed", [&] { h(now); });
}

void UISlider::step(int direction) {
    if (!isInteractable()) return;
    // The difference keeps its sign, so +1 moves towards maxValue in a backward range as well.
    float stepSize = wholeNumbers ? 1.0f : (maxValue - minValue) / 10.0f;
    setValue(value + static_cast<float>(direction) * stepSize);
}

void UISlider::fromPoint(Vec2 point) {
    auto* r = object().get<UIRect>();
    if (!r || r->visibleRect().w <= 0) return;
    const CanvasRect& area = r->visibleRect();
    // Points beyond either end clamp to it, so a drag may leave the slider. With area.x -50 and
    // width 100, x = 25 gives 0.75.
    float t = clamp01((point.x - area.x) / area.w);
    setValue(minValue + (maxValue - minValue) * t);
}

void UISlider::pointerDown(const PointerEvent& e) {
    UISelectable::pointerDown(e);
    fromPoint(e.point);
}

void UISlider::pointerDrag(const PointerEvent& e) {
    if (isInteractable()) fromPoint(e.point);
}

void UISlider::placeHandle() {
    SceneObject* h = handle.get();
    auto* r = object().get<UIRect>();
    if (!h || !r) return;
    auto& hr = UIRect::of(*h);
    // The knob's anchors slide along the slider; its own offset stays what the author gave it.
    float t = normalizedValue();
    // Equal anchors make a point, so the handle moves without stretching.
    hr.anchorMin.x = hr.anchorMax.x = t;
}

void UISlider::describe(Fields<UISlider>& f) {
    describeSelectable(f);
    f.field("minValue", &UISlider::minValue)
        .field("maxValue", &UISlider::maxValue)
        .field("value", &UISlider::value)
        .field("wholeNumbers", &UISlider::wholeNumbers)
        .field("handle", &UISlider::handle);
}

}  // namespace engine
