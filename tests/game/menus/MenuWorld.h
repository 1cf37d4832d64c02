/*
 * Gives menu tests a complete headless game they can drive like a player. The constructor builds
 * the room, canvas, manager, camera and player in one go and runs a first frame. Tests then act
 * through clicks and key presses, let fades run out by stepping, and read the result from menu
 * objects found by name. Each instance has a data folder of its own, which its destructor removes,
 * so saves never carry over from one world to the next.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Headless.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Display.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerClick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIText.h"
#include "game/GameComponents.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIFader.h"
#include "game/menus/MainMenu.h"
#include "game/menus/OptionsMenu.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/SceneController.h"
#include "game/state/SaveFileFormat.h"
#include "tests/e2e/SavedGame.h"

namespace testing_support {

// The first room's persistent cast as the game opens: the authored canvas with its menus, the game
// manager on the title screen, the scene controller, a camera playing music and a player. With
// `saved`, a save file lies in the data folder before anything is created.
struct MenuWorld {
    // Owns the world; the raw pointers below only borrow objects living in it.
    engine::Headless h;
    std::filesystem::path dataDir;
    engine::SceneObject* canvas = nullptr;
    game::GameManager* gm = nullptr;
    game::Player* player = nullptr;
    engine::AudioSource* music = nullptr;
    static constexpr engine::Vec3 startPlace{2, -3, 0};

    explicit MenuWorld(bool saved, int quality = 5) {
        game::registerGameComponents();
        auto& w = h.world;
        // The process id keeps test processes running side by side apart, and the counter keeps
        // worlds within one process apart: process 4711 gets folders ending in 4711-0, 4711-1 and
        // so on.
        dataDir = std::filesystem::temp_directory_path() /
                  ("deepcave-menus-" + std::to_string(getpid()) + "-" + std::to_string(counter()++));
        // Process ids are reused, so a folder left by a run that was cut short could otherwise
        // lend its save to a world built without one.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        h.display.persistentDataPath = dataDir;
        h.display.qualityLevel = quality;
        if (saved) writeSave();
        w.scenes().define("Room 1", [](engine::World& world) {
            world.create("Room 1 Floor");
            // Its start place, and the spawn point of the door back from the next room.
            for (auto [id, at] : {std::pair{game::startSpawnID, startPlace}, {12, engine::Vec3{9, -3, 0}}}) {
                auto& sp = world.create("Spawn");
                sp.localPosition = at;
                sp.add<game::SpawnPoint>([id](game::SpawnPoint& s) { s.spawnID = id; });
            }
        });

        canvas = &keep(w.templates().instantiate("Prefabs/UI/Canvas", engine::Vec3{}));
        gm = &keep(w.create("Game Manager")).add<game::GameManager>([](game::GameManager& g) { g.gameState = game::GameState::MainMenu; });
        keep(w.create("Scene Controller")).add<game::SceneController>();
        auto& cam = keep(w.create("Main Camera"));
        cam.localPosition = {0, 0, -10};
        cam.add<engine::Camera>();
        cam.add<game::CameraController>([](game::CameraController& c) { c.isPersistent = false; });
        // The music slider test expects to read this 0.3 back, so the two must change together.
        music = &w.create("Music", &cam).add<engine::AudioSource>([](engine::AudioSource& a) { a.volume = 0.3f; });

        auto& p = keep(w.create("Player"));
        p.tag = "Player";
        // Deliberately not startPlace, so a move to the start of the room shows up as a changed
        // position.
        p.localPosition = {3, 4, 0};
        auto& rb = p.add<engine::RigidBody>();
        w.create("Player Sprite", &p).add<engine::Animator>([](engine::Animator& a) { a.controller = {"player"}; });
        player = &p.add<game::Player>([&](game::Player& pl) { pl.rb = &rb; });
        h.step();
    }
    ~MenuWorld() { std::filesystem::remove_all(dataDir); }

    // The static sits in an inline member function, so every test file including this header
    // shares one count.
    static int& counter() {
        static int n = 0;
        return n;
    }
    engine::SceneObject& keep(engine::SceneObject& o) {
        o.survivesSceneLoads = true;
        return o;
    }

    std::filesystem::path saveFile() const { return dataDir / "savefile.json"; }
    // A checkpoint taken in the first room, as a statue there writes it.
    void writeSave() const { game::writeSaveFile(dataDir, e2e::savedAtRoomOne()); }
    // The temporary stream closes at the end of the statement, so the text is on disk on return,
    // replacing any save already there.
    void writeDamagedSave() const { std::ofstream(saveFile()) << "not a save"; }

    // Tests also look up menus that have closed, so the search has to reach inactive objects.
    engine::SceneObject& named(const char* name) {
        auto* o = game::GameManager::FindObject(*canvas, name);
        if (!o) ADD_FAILURE() << "no '" << name << "' in the canvas";
        return *o;
    }
    game::MainMenu& mainMenu() { return named("Main_menu").require<game::MainMenu>(); }
    game::OptionsMenu& options() { return named("Options_menu").require<game::OptionsMenu>(); }
    const std::string& label(const char* button) { return named(button).getInChildren<engine::UIText>(true)->text; }
    engine::Color labelColor(const char* button) { return named(button).getInChildren<engine::UIText>(true)->color; }
    // Both halves matter: a closing menu stops taking input at once but stays active until its
    // fade ends.
    bool shown(const char* menu) { return named(menu).activeSelf() && named(menu).require<engine::UIGroup>().interactable; }

    bool click(const char* name) { return engine::ui::clickByName(h.world, name); }
    // Keys are held together for exactly one step. Their release comes after it, so game code
    // first sees them up in the next step.
    void press(std::initializer_list<const char*> keys) {
        for (auto* k : keys) h.input.keyDown(k);
        h.step();
        for (auto* k : keys) h.input.keyUp(k);
    }
    // At sixty steps a second this is about 0.67 s.
    void settle() { h.step(40); }  // longer than any menu fade (0.5 s)
    // From the title screen into play, and on to the pause menu.
    void play() {
        EXPECT_TRUE(click("Start Game"));
        settle();
    }
    // Call it only in play, since Escape in the pause menu resumes the game instead.
    void pause() {
        press({"Escape"});
        settle();
    }
    int hoverSounds() { return engine::Audio::of(h.world).recentPlaysOf("menu_move"); }
};

}  // namespace testing_support
