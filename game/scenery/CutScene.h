#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {
class SceneObject;
}

namespace game {

// The boss room's one scripted moment: play stops, the camera looks at the target while a line
// of text hangs over it for four seconds, then the camera and the controls go back to the player.
class CutScene : public engine::Component {
public:
    static constexpr double duration = 4;

    // Nothing to look at (the boss is already dead) means no cut scene: play simply goes on.
    void startCutScene(engine::SceneObject* target, const std::string& text);
    engine::Sequence cutScene(engine::ObjectRef target, std::string text);

    // A cut scene cut short (its object switched off or removed) still hands play back.
    void onDisable() override;

private:
    void showText(engine::SceneObject& target, const std::string& text);
    void handBack();
    bool running_ = false;
    engine::ObjectRef npcCopy_;
};

}  // namespace game
