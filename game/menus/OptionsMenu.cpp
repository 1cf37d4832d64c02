/*
 * Carries the player's audio and display choices from the widgets to the engine, and moves between
 * this menu and the one that opened it. onCreate ties each widget to a handler, onStart fills
 * three of them from the current settings, and the handlers read the widget or the display, not
 * the callback's argument. The music slider works both ways: onFrame makes it follow the music's
 * volume while autoMusic holds, and the player's first move of it ends that. previousMenu, set by
 * openMenu, decides where Escape and the Back button lead.
 */
#include "game/menus/OptionsMenu.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIToggle.h"
#include "game/flow/GameManager.h"
#include "game/menus/ButtonNavigation.h"
#include "game/menus/MenuUi.h"

namespace game {

namespace {
template <class T>
T& widget(T* w, const char* field) {
    if (!w) throw engine::MissingObject(std::string("the options menu's ") + field);
    return *w;
}
}  // namespace

void OptionsMenu::onCreate() {
    // Writes made by the menu itself go without notice, so only the player's own use of a
    // widget reaches these: the full-screen switch flips the mode whatever the toggle says.
    if (music_slider)
        music_slider->onValueChanged.push_back([this](float) {
            // Goes with the volume change: were autoMusic still set, onFrame would keep
            // overwriting the slider with whatever volume the music has.
            stopAutoMusic();
            updateVolume();
        });
    if (global_slider) global_slider->onValueChanged.push_back([this](float) { updateGlobal(); });
    if (fullscreen) fullscreen->onValueChanged.push_back([this](bool) { updateFullscreen(); });
    if (quality) quality->onValueChanged.push_back([this](int) { updateQuality(); });
    bindButton(object(), "Back", [this] { closeMenu(false); });
}

void OptionsMenu::onStart() {
    auto& display = world().requireService<engine::Display>();
    widget(fullscreen, "fullscreen").setIsOnWithoutNotify(display.fullScreen);
    // Shifted by one to make room for option 0: level 2 shows as option 3, and updateQuality takes
    // the one off again.
    widget(quality, "quality").setValueWithoutNotify(display.qualityLevel + 1);
    widget(global_slider, "global_slider").setValueWithoutNotify(engine::Audio::of(world()).masterVolume());
}

engine::AudioSource* OptionsMenu::music() {
    auto* camera = world().find("Main Camera");
    return camera ? camera->getInChildren<engine::AudioSource>() : nullptr;
}

void OptionsMenu::onFrame() {
    auto& gm = world().requireFirst<GameManager>();
    if (gm.gameState == GameState::OptionsMenu && autoMusic)
        if (auto* m = music()) widget(music_slider, "music_slider").setValueWithoutNotify(m->volume);
    auto* input = world().service<engine::Input>();
    if (input && input->getKeyDown("Escape") && gm.gameState == GameState::OptionsMenu && !previousMenu.empty())
        start(backAfterThisFrame());
}

// Going back at the end of the frame lets the game manager see this frame's Escape while the
// options menu is still open, whatever order the two run in: one press, one step back.
engine::Sequence OptionsMenu::backAfterThisFrame() {
    co_await engine::endOfFrame();
    // Tested again because the state may have changed since the key was seen; a menu already left
    // is not closed twice.
    if (world().requireFirst<GameManager>().gameState == GameState::OptionsMenu) closeMenu(false);
}

void OptionsMenu::openMenu(const std::string& name) {
    previousMenu = name;
    auto& gm = world().requireFirst<GameManager>();
    gm.closeMenu(name, 0.3f);
    gm.openMenu("Options_menu", 0.3f);
}

void OptionsMenu::closeMenu(bool /*loadpreviousmenu*/) {
    auto& gm = world().requireFirst<GameManager>();
    gm.closeMenu("Options_menu", 0.3f);
    auto* back = previousMenu.empty() ? nullptr : GameManager::FindObject(world().require("Menu_UIPanel"), previousMenu);
    auto* navigation = back ? back->get<ButtonNavigation>() : nullptr;
    // Read before openMenu and handed over after it, so whatever opening does to the selection,
    // the button asked for is the one the player left from.
    engine::ObjectRef leftAt = navigation ? navigation->current : engine::ObjectRef{};
    gm.openMenu(previousMenu, 0.3f);
    if (navigation) navigation->selectOnOpen(leftAt.get());
}

void OptionsMenu::closeMenu() {
    auto& gm = world().requireFirst<GameManager>();
    gm.closeMenu("Options_menu", 0.3f);
    // previousMenu plays no part here: the main menu comes up only if the game has not started,
    // otherwise no menu is opened.
    if (!gm.hasStarted) gm.openMenu("Main_menu", 0.3f);
}

void OptionsMenu::updateVolume() {
    if (auto* m = music()) m->volume = widget(music_slider, "music_slider").value;
}

void OptionsMenu::stopAutoMusic() { autoMusic = false; }

void OptionsMenu::updateGlobal() {
    engine::Audio::of(world()).setMasterVolume(widget(global_slider, "global_slider").value);
}

void OptionsMenu::updateFullscreen() {
    auto& display = world().requireService<engine::Display>();
    // Leaving full screen also sets a 1280 by 720 window; entering it leaves the window size
    // alone.
    if (display.fullScreen) {
        display.fullScreen = false;
        display.windowWidth = 1280;
        display.windowHeight = 720;
    } else {
        display.fullScreen = true;
    }
}

void OptionsMenu::updateQuality() {
    const int choice = widget(quality, "quality").value;
    // Option 0 and anything past the last name change nothing. With six names, option 6 passes and
    // gives level 5, the last valid index into qualityNames.
    if (choice < 1 || choice > static_cast<int>(engine::Display::qualityNames.size())) return;
    const int level = choice - 1;
    world().requireService<engine::Display>().setQualityLevel(level);
    engine::log(std::string("Quality settings set to '") + engine::Display::qualityNames[level] + "'");
}

void OptionsMenu::describe(engine::Fields<OptionsMenu>& f) {
    f.field("music_slider", &OptionsMenu::music_slider)
        .field("global_slider", &OptionsMenu::global_slider)
        .field("fullscreen", &OptionsMenu::fullscreen)
        .field("quality", &OptionsMenu::quality)
        .field("previousMenu", &OptionsMenu::previousMenu)
        .field("autoMusic", &OptionsMenu::autoMusic);
}

}  // namespace game
