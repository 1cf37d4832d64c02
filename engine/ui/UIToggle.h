#pragma once
#include <functional>
#include <vector>

#include "engine/ui/UISelectable.h"

namespace engine {

// An on/off switch. A click or a submit flips it; the image on its object shows `onSprite` or
// `offSprite` (when set), and `graphic`, when set, is shown only while on.
class UIToggle : public UISelectable {
public:
    bool isOn = false;
    Sprite onSprite;
    Sprite offSprite;
    ObjectRef graphic;
    std::vector<std::function<void(bool)>> onValueChanged;

    // Sets the value; the handlers run only when it changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void submit() override { click(); }
    void click() override;

    static void describe(Fields<UIToggle>& f);
    void onCreate() override { showState(); }

private:
    void showState();
};

}  // namespace engine
