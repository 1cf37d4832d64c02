#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "engine/core/Templates.h"

namespace engine {
class SceneObject;
}

namespace game {

class Enemy;

// The end of the game, in the boss's room. Once the boss it watched has died, play stops and
// a short closing scene runs: the hermit says his words, the light comes back over the cave, a
// thank-you shows the time played, and then the title, from where the player may start over,
// load the last checkpoint or walk back into the quiet cave. Nothing of it is saved.
class Ending : public engine::Component {
public:
    static constexpr double afterTheFall = 2;   // the boss's burst plays out first
    static constexpr double lineSeconds = 3.5;
    static constexpr float lightSeconds = 3;
    static constexpr double thanksSeconds = 6;
    // The thank-you and its title go before the title screen comes: one title at a time.
    static constexpr float thanksOutSeconds = 0.5f;
    static constexpr float toTitleSeconds = 1.5f;

    std::vector<std::string> words = {"It is over. The Luminary is gone.",
                                      "Look, child... the light comes back to the stones."};
    std::string thanks = "Thank you for playing Deepcave";
    engine::TemplateRef screen{"Prefabs/UI/Ending"};
    bool isPlaying = false;
    bool lightReturned = false;  // from the light's return to the title: the music follows it

    engine::Sequence closingScene();

    void onFrame() override;
    // Switched off half way (its room unloaded), it still hands the screen and the player back.
    void onDisable() override;
    static void describe(engine::Fields<Ending>& f);

private:
    void decorate(const char* what, const std::function<void()>& show);
    void freezePlay();
    engine::SceneObject* hermit() const;
    void say(const std::string& line);
    void hush();
    engine::SceneObject* part(const char* name) const;  // of the screen, when it shows
    void fadeIn(const char* name, float seconds);
    void showTimePlayed(float seconds);
    void toTitle();
    void handBack();
    void watchBoss();
    engine::Ref<Enemy> boss_;
    bool bossFell_ = false;
    engine::ObjectRef screen_;
    engine::ObjectRef fadingScreen_;  // fading out over the title, until it goes
};

}  // namespace game
