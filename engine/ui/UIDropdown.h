#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UIRect.h"
#include "engine/ui/UISelectable.h"

namespace engine {

// A choice among `options`. It shows the chosen option's text; a click opens the list below it,
// where a press on an option chooses it and a press anywhere else closes the list. For the
// keyboard and controllers, Left and Right step the closed list's choice without wrapping; submit
// opens the list with its cursor on the choice, Up and Down (Left and Right) move the cursor, and
// submit again chooses the option under it; the mouse over the open list moves the cursor too, and
// cancel (Escape, the controller's B) closes the list keeping the old choice. Only choosing changes the value: a player looking
// through the list is not made to sit through every setting on the way.
class UIDropdown : public UISelectable {
public:
    std::vector<std::string> options;
    int value = 0;
    float fontSize = 10;
    float itemHeight = 14;
    Color textColor = Color::white();
    Color listColor{0.11f, 0.09f, 0.19f, 0.95f};
    std::vector<std::function<void(int)>> onValueChanged;

    // Clamped to the options; the handlers run only when the value changes.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    const std::string& caption() const;

    bool isOpen() const { return open_; }
    // The open list's cursor; the value while the list is closed.
    int highlighted() const { return open_ ? highlighted_ : value; }
    void open();
    void close() { open_ = false; }
    // The open list's area and the option at a canvas point (-1: none).
    CanvasRect listRect() const;
    int optionAt(Vec2 point) const;
    // The pointer over the open list at a canvas point: the cursor goes to the option there.
    void pointerOver(Vec2 point);

    void submit() override;
    void click() override;
    bool adjust(int direction) override;
    bool takesUpDown() const override { return open_; }
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    bool capturesPopup(Vec2 point) const override { return open_ && listRect().contains(point); }

    static void describe(Fields<UIDropdown>& f);
    void onDisable() override;

private:
    bool open_ = false;
    int highlighted_ = 0;
    bool pressHandledByList_ = false;
};

}  // namespace engine
