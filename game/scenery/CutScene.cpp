#include "game/scenery/CutScene.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIText.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/scenery/NPC.h"

namespace game {

using engine::SceneObject;

void CutScene::startCutScene(SceneObject* target, const std::string& text) {
    if (!target) return;
    // Everything the hand-back needs is looked up before play is frozen, so a missing piece stops
    // the cut scene from starting instead of leaving the player stuck.
    auto& manager = world().requireFirst<GameManager>();
    auto& body = require<engine::RigidBody>("Player");
    require<CameraController>("Main Camera");
    manager.gameState = GameState::Transition;
    body.setSimulated(false);
    start(cutScene(target, text));
}

engine::Sequence CutScene::cutScene(engine::ObjectRef target, std::string text) {
    running_ = true;
    require<CameraController>("Main Camera").target = target;
    // The text is decoration: a broken NPC template costs the line, not the hand-back.
    world().guarded(this, "cut scene text", [&] { showText(*target, text); });
    co_await engine::waitSeconds(duration);
    handBack();
}

void CutScene::showText(SceneObject& target, const std::string& text) {
    SceneObject& copy = world().templates().instantiate("Prefabs/NPC", target);
    npcCopy_ = &copy;
    copy.require<NPC>().visible = true;
    copy.setPosition(target.position());
    if (auto* sprite = copy.get<engine::SpriteRenderer>()) sprite->setEnabled(false);
    auto* label = copy.getInChildren<engine::WorldText>(true);
    if (!label) throw engine::MissingObject("the text label of 'Prefabs/NPC'");
    label->text = text;
}

void CutScene::handBack() {
    running_ = false;
    if (npcCopy_) world().destroy(*npcCopy_);
    npcCopy_ = nullptr;
    // Lookups that cannot throw: this also runs while the scene is being torn down.
    if (SceneObject* cam = world().find("Main Camera"))
        if (auto* controller = cam->get<CameraController>())
            if (auto* player = world().findFirst<Player>()) controller->target = &player->object();
    if (auto* manager = world().findFirst<GameManager>()) manager->gameState = GameState::InGame;
    if (SceneObject* player = world().find("Player"))
        if (auto* body = player->get<engine::RigidBody>()) body->setSimulated(true);
}

void CutScene::onDisable() {
    if (running_) handBack();
}

}  // namespace game
