#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioSource;
class UIDropdown;
class UISlider;
class UIToggle;
}  // namespace engine

namespace game {

// The options menu: music and master volume, full screen, quality level. It remembers the menu
// that opened it and goes back there. Its choices apply at once and are not stored.
class OptionsMenu : public engine::Component {
public:
    engine::UISlider* music_slider = nullptr;
    engine::UISlider* global_slider = nullptr;
    engine::UIToggle* fullscreen = nullptr;
    // Option 0 is no level; options 1 to 6 are the quality levels 0 to 5 by name.
    engine::UIDropdown* quality = nullptr;
    std::string previousMenu;
    bool autoMusic = true;

    void openMenu(const std::string& name);
    void closeMenu();
    void closeMenu(bool loadpreviousmenu);
    void updateVolume();
    void stopAutoMusic();
    void updateGlobal();
    void updateFullscreen();
    void updateQuality();

    static void describe(engine::Fields<OptionsMenu>& f);
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

private:
    engine::AudioSource* music();
    engine::Sequence backAfterThisFrame();
};

}  // namespace game
