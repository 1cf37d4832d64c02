#pragma once
#include <functional>
#include <vector>

#include "engine/ui/UISelectable.h"

namespace engine {

// A value between `minValue` and `maxValue`, set by pressing or dragging along the slider's width
// (or by Left and Right while it is selected: a tenth of the range per press). `handle`, when set,
// is the knob placed at the value along the slider.
class UISlider : public UISelectable {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 1;
    bool wholeNumbers = false;
    ObjectRef handle;
    std::vector<std::function<void(float)>> onValueChanged;

    // Clamped (and rounded for whole numbers); the handlers run only when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    // One keyboard step: +1 towards maxValue, -1 towards minValue.
    void step(int direction);
    bool adjust(int direction) override {
        step(direction);
        return true;
    }

    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;

    static void describe(Fields<UISlider>& f);
    void onCreate() override { placeHandle(); }

private:
    float clampValue(float v) const;
    void fromPoint(Vec2 point);
    void placeHandle();
};

}  // namespace engine
