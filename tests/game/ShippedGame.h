#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Headless.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/formats/TiledScene.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/PointerClick.h"
#include "game/GameComponents.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/state/Door.h"

namespace testing_support {

// The game as shipped, headless: the first room with its persistent cast on the title screen, a
// data folder of its own, and the rooms reached through the scene controller as doors reach them.
struct ShippedGame {
    engine::Headless h;
    std::filesystem::path dataDir;

    ShippedGame() {
        game::registerGameComponents();
        static int runs = 0;
        dataDir = std::filesystem::temp_directory_path() /
                  ("deepcave-shipped-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        h.display.persistentDataPath = dataDir;
        h.world.templates().setContentRoot(DEEPCAVE_CONTENT_DIR);
        h.world.scenes().setContentRoot(DEEPCAVE_CONTENT_DIR);
        engine::addTiledSceneLoader(h.world);
        h.world.scenes().loadNow("Room 1");
        h.step();
    }
    ~ShippedGame() { std::filesystem::remove_all(dataDir); }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    game::GameManager& gm() { return h.world.requireFirst<game::GameManager>(); }
    game::GameState state() { return gm().gameState; }
    engine::SceneObject& player() { return h.world.require("Player"); }
    // The music, where the options menu looks for it.
    engine::AudioSource& music() {
        auto* source = h.world.require("Main Camera").getInChildren<engine::AudioSource>();
        if (!source) throw engine::MissingObject("a sound source under 'Main Camera'");
        return *source;
    }
    std::string musicClip() { return music().clip.name(); }

    bool click(const char* name) { return engine::ui::clickByName(h.world, name); }
    void press(const char* key) {
        h.input.keyDown(key);
        h.step();
        h.input.keyUp(key);
    }
    // Sources playing music right now, wherever they are.
    int musicPlaying() {
        int n = 0;
        for (auto* a : h.world.findAll<engine::AudioSource>()) n += a->clip.path.starts_with("music/") && a->isPlaying();
        return n;
    }
    void startPlaying() {
        EXPECT_TRUE(click("Start Game"));
        h.step(60);
    }
    // A last blow from a spike ball, and the death menu up a second later.
    void dieWhereStanding() {
        auto& p = player().require<game::Player>();
        p.hp = 5;
        auto& ball = h.world.templates().instantiate("Prefabs/Spikeball", player().position());
        h.step(3);
        h.world.destroy(ball);
        h.step(60);
        EXPECT_TRUE(p.isDead);
    }
    // Through a door into `room`, as a door does it (the room left is remembered, one seen before is
    // rebuilt from memory), until play goes on; the door may lead anywhere.
    void walkInto(const std::string& room, int doorID) {
        auto& door = h.world.create("Door").add<game::Door>([&](game::Door& d) {
            d.doorID = doorID;
            d.goToScene = room;
        });
        door.onTriggerEnter(player());
        EXPECT_TRUE(h.stepUntil([&] { return h.world.scenes().activeName() == room; }, 60)) << room;
        h.step(20);
    }
};

}  // namespace testing_support
