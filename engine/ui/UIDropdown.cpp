/*
 * Keeps the list's open flag and cursor apart from the chosen value. A press reaches pointerDown
 * and its release pointerUp, which may call click; keys arrive through submit and adjust. Choices
 * end in setValue, which clamps and notifies, while opening and hovering change only the flag and
 * cursor.
 */
#include "engine/ui/UIDropdown.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace engine {

void UIDropdown::setValueWithoutNotify(int v) {
    // No options gives 0, because clamp needs an upper bound of at least 0. With three options, 7
    // becomes 2.
    value = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void UIDropdown::setValue(int v) {
    int before = value;
    setValueWithoutNotify(v);
    if (value == before) return;
    // Iterating a copy lets a handler add or remove handlers without breaking this loop.
    auto handlers = onValueChanged;
    int now = value;
    for (auto& h : handlers)
        if (h) world().guarded(this, "value changed", [&] { h(now); });
}

const std::string& UIDropdown::caption() const {
    static const std::string none;
    return value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value)] : none;
}

CanvasRect UIDropdown::listRect() const {
    auto* r = object().get<UIRect>();
    if (!r) return {};
    const CanvasRect& at = r->visibleRect();
    float h = itemHeight * static_cast<float>(options.size());
    return {at.x, at.y - h, at.w, h};
}

int UIDropdown::optionAt(Vec2 point) const {
    CanvasRect list = listRect();
    if (!list.contains(point) || itemHeight <= 0) return -1;
    // Rows count down from the top edge, as y points up: 20 units below it, with rows 14 high, is
    // option 1. The bottom edge itself would give one too many, hence the clamp.
    int i = static_cast<int>((list.y + list.h - point.y) / itemHeight);
    return std::clamp(i, 0, static_cast<int>(options.size()) - 1);
}

void UIDropdown::pointerOver(Vec2 point) {
    if (!open_) return;
    if (int i = optionAt(point); i >= 0) highlighted_ = i;
}

void UIDropdown::open() {
    open_ = !options.empty();
    highlighted_ = value;
}

void UIDropdown::submit() {
    if (!isInteractable()) return;
    if (!open_) {
        open();
        return;
    }
    // Closing first means the handlers see a closed list; highlighted_ still holds the cursor.
    close();
    setValue(highlighted_);
}

bool UIDropdown::adjust(int direction) {
    if (!isInteractable()) return true;
    if (open_) highlighted_ = std::clamp(highlighted_ + direction, 0, static_cast<int>(options.size()) - 1);
    else setValue(value + direction);
    return true;
}

void UIDropdown::pointerDown(const PointerEvent& e) {
    UISelectable::pointerDown(e);
    // Recorded before close() clears open_, so the click from this same press does not reopen the
    // list.
    pressHandledByList_ = open_;
    if (open_) {
        if (int i = optionAt(e.point); i >= 0) setValue(i);
        close();
    }
}

void UIDropdown::pointerUp(const PointerEvent& e, bool over) {
    // The base may call click(), which reads the flag, so it is cleared only afterwards.
    UISelectable::pointerUp(e, over);
    pressHandledByList_ = false;
}

void UIDropdown::click() {
    if (pressHandledByList_) {
        pressHandledByList_ = false;
        return;
    }
    if (isInteractable()) open();
}

void UIDropdown::onDisable() {
    UISelectable::onDisable();
    close();
}

void UIDropdown::describe(Fields<UIDropdown>& f) {
    describeSelectable(f);
    f.field("options", &UIDropdown::options)
        .field("value", &UIDropdown::value)
        .field("fontSize", &UIDropdown::fontSize)
        .field("itemHeight", &UIDropdown::itemHeight)
        .field("textColor", &UIDropdown::textColor)
        .field("listColor", &UIDropdown::listColor);
}

}  // namespace engine
