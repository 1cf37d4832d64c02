/*
 * Builds a small game world in code, so that player tests can run frames without loading a shipped
 * room. The constructor registers components and layers, creates the objects from the game manager
 * down to the player, and steps one frame; a test then feeds input or spike balls in through `h`
 * and reads results through the saved pointers. Distances and clip names chosen here are relied on
 * by the tests, so changing one can alter what touches or what is counted.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "game/enemies/Spikeball.h"
#include "game/flow/GameManager.h"
#include "game/flow/Selector.h"
#include "game/flow/UIFader.h"
#include "game/player/HealthBar.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/SceneController.h"

namespace testing_support {

// The persistent cast of the first room, built in code: game manager, menus, covers, health bar,
// scene controller, camera and a player standing at the origin, with the game in play.
struct PlayerWorld : ::testing::Test {
    engine::Headless h;
    game::GameManager* gm = nullptr;
    // This, `playerObject` and `voice` point into the world without owning anything; once a test
    // destroys the player they must not be followed.
    game::Player* player = nullptr;
    engine::SceneObject* playerObject = nullptr;
    engine::AudioSource* voice = nullptr;
    game::HealthBar* bar = nullptr;

    PlayerWorld() {
        // Component types are registered first, since the swing template names its components as
        // strings.
        game::registerGameComponents();
        auto& w = h.world;
        game::setUpCollisionLayers(w);
        w.templates().define("Prefabs/Test Swing", swingTemplate());

        auto& manager = keep(w.create("Game Manager"));
        gm = &manager.add<game::GameManager>([](game::GameManager& g) { g.gameState = game::GameState::InGame; });

        auto& panel = keep(w.create("Menu_UIPanel"));
        for (const char* name : {"Main_menu", "Pause_menu", "Options_menu", "Death_menu"}) {
            // Menus start inactive and at alpha 0, so a test that finds one active or opaque knows
            // the game opened it.
            auto& menu = faded(w.create(name, &panel), 0);
            w.create("Cursor", &menu).add<game::Selector>();
            menu.setActive(false);
        }
        auto& canvas = keep(w.create("Canvas"));
        faded(w.create("Room Transition", &canvas), 0);
        faded(w.create("Blackout", &canvas), 0);
        auto& barObject = w.create("Health Bar", &canvas);
        barObject.add<engine::UIImage>();
        bar = &barObject.add<game::HealthBar>([](game::HealthBar& b) {
            // Indices run from 0 to 4, and the last is the one expected at zero health.
            for (int i = 0; i < 5; ++i) b.healthBarSprite.push_back({"healthbar.png", i});
        });

        keep(w.create("Scene Controller")).add<game::SceneController>();
        auto& cam = keep(w.create("Main Camera"));
        cam.localPosition = {0, 0, -10};
        cam.add<game::CameraController>([](game::CameraController& c) { c.isPersistent = false; });

        playerObject = &keep(w.create("Player"));
        playerObject->tag = "Player";
        auto& rb = playerObject->add<engine::RigidBody>();
        // With the same 0.3 radius on a spike ball, centres closer than 0.6 touch: a ball at 0.5
        // hits at once, one at 1.1 is clear.
        playerObject->add<engine::CircleCollider>([](engine::CircleCollider& c) { c.radius = 0.3f; });
        voice = &playerObject->add<engine::AudioSource>();
        w.create("Player Sprite", playerObject).add<engine::Animator>([](engine::Animator& a) { a.controller = {"player"}; });
        // Added after the body, whose address its initialiser takes.
        player = &playerObject->add<game::Player>([&](game::Player& p) {
            p.rb = &rb;
            p.playerAttack = {"Prefabs/Test Swing"};
            p.audioRoll = {{"sounds/roll.wav"}};
            p.audioHit = {{"sounds/hurt1.wav"}};
            p.audioDeath = {{"sounds/death.wav"}};
        });
        // Runs before the body of any derived fixture's constructor or of a test.
        h.step();
    }

    engine::SceneObject& keep(engine::SceneObject& o) {
        o.survivesSceneLoads = true;
        return o;
    }

    engine::SceneObject& faded(engine::SceneObject& o, float alpha) {
        // The group goes on before the fader, which keeps a pointer to it.
        auto& group = o.add<engine::UIGroup>([&](engine::UIGroup& g) { g.alpha = alpha; });
        o.add<game::UIFader>([&](game::UIFader& f) { f.uiElement = &group; });
        return o;
    }

    // A spike ball at `at`, its damage `dmg`.
    engine::SceneObject& spikeball(engine::Vec2 at, float dmg = 10) {
        // Every ball has the same name, so tell several apart by the returned reference.
        auto& o = h.world.create("Spikeball");
        o.localPosition = at;
        o.add<engine::RigidBody>([](engine::RigidBody& rb) { rb.mass = 5; });
        o.add<engine::CircleCollider>([](engine::CircleCollider& c) { c.radius = 0.3f; });
        o.add<game::Spikeball>([&](game::Spikeball& s) { s.dmg = dmg; });
        return o;
    }

    // Takes the bare clip name, "hurt1" for sounds/hurt1.wav.
    int plays(const char* clip) { return engine::Audio::of(h.world).recentPlaysOf(clip); }

    // The key is down for exactly one frame. It is released after the step, so the caller sees the
    // state that frame left.
    void press(const std::string& key) {
        h.input.keyDown(key);
        h.step();
        h.input.keyUp(key);
    }

    static engine::json swingTemplate() {
        // Centred 0.6 out and 0.8 wide, the box spans 0.2 to 1.0 from the player, so it reaches a
        // ball at 1.1, whose near edge is at 0.8, while the player's body does not. Either of two
        // sounds may play, so tests add up both counts.
        return engine::json::parse(R"({
            "name": "Swing", "position": [0.6, 0, 0],
            "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [0.8, 0.8]},
                {"type": "Animator", "controller": "swing"},
                {"type": "AudioSource"},
                {"type": "PlayerAttack", "audioIndex": ["sounds/swing1.wav", "sounds/swing2.wav"]}
            ]})");
    }
};

}  // namespace testing_support
