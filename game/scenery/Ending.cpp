#include "game/scenery/Ending.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIText.h"
#include "game/enemies/Boss.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayClock.h"
#include "game/flow/UIFader.h"
#include "game/menus/MainMenu.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/scenery/NPC.h"

namespace game {

using engine::SceneObject;

// Only a boss seen dying counts: one that merely goes (a room rebuilt from memory replaces its
// authored cast) ends nothing, nor does a boss that took the player with it.
void Ending::watchBoss() {
    if (!boss_) boss_ = livingBoss(world());
    if (!boss_ || boss_->hp > 0) return;
    auto* player = world().findFirst<Player>();
    bossFell_ = player && !player->isDead;
    boss_ = nullptr;
}

void Ending::onFrame() {
    if (isPlaying) return;
    if (!bossFell_) watchBoss();
    auto* gm = world().findFirst<GameManager>();
    if (!bossFell_ || !gm || gm->gameState != GameState::InGame) return;
    bossFell_ = false;  // one ending, and one line in the log if it cannot start
    // Whatever the ending needs to hand play back is looked up before play is frozen.
    require<CameraController>("Main Camera");
    require<engine::RigidBody>("Player");
    start(closingScene());
}

engine::Sequence Ending::closingScene() {
    isPlaying = true;
    auto* clock = world().findFirst<PlayClock>();
    // The game ended with the boss's fall: the closing scene is not part of the time played.
    const float played = clock ? clock->secondsPlayed : static_cast<float>(world().time.time);
    freezePlay();
    co_await engine::waitSeconds(afterTheFall);

    // Everything shown is decoration: a piece that cannot be shown costs that piece, and the
    // ending still reaches the title.
    decorate("ending screen", [&] { screen_ = &world().templates().instantiate(screen, world().require("Canvas")); });
    if (SceneObject* speaker = hermit()) require<CameraController>("Main Camera").target = speaker;
    for (const std::string& line : words) {
        decorate("hermit's words", [&] { say(line); });
        co_await engine::waitSeconds(lineSeconds);
    }
    decorate("hermit's words", [&] { hush(); });

    lightReturned = true;
    decorate("light", [&] { fadeIn("Light", lightSeconds); });
    co_await engine::waitSeconds(lightSeconds);
    decorate("thank-you", [&] {
        showTimePlayed(played);
        fadeIn("Thanks", 1);
    });
    co_await engine::waitSeconds(thanksSeconds);
    decorate("thank-you", [&] {
        SceneObject* o = part("Thanks");
        if (auto* fader = o ? o->get<UIFader>() : nullptr) fader->FadeOut(thanksOutSeconds);
    });
    co_await engine::waitSeconds(thanksOutSeconds);

    toTitle();
}

void Ending::decorate(const char* what, const std::function<void()>& show) { world().guarded(this, what, show); }

void Ending::freezePlay() {
    world().requireFirst<GameManager>().gameState = GameState::Transition;
    require<engine::RigidBody>("Player").setSimulated(false);
}

SceneObject* Ending::hermit() const {
    auto* npc = world().findFirst<NPC>();
    return npc ? &npc->object() : nullptr;
}

// The hermit speaks over his own head, as he greets; without him the words are subtitles.
void Ending::say(const std::string& line) {
    if (SceneObject* speaker = hermit()) {
        if (auto* label = speaker->getInChildren<engine::WorldText>(true)) {
            label->text = line;
            speaker->require<NPC>().visible = true;
            return;
        }
    }
    SceneObject* subtitle = part("Words");
    if (!subtitle) return;
    if (auto* label = subtitle->getInChildren<engine::UIText>(true)) label->text = line;
    if (auto* fader = subtitle->get<UIFader>(); fader && subtitle->require<engine::UIGroup>().alpha < 1) fader->FadeIn();
}

void Ending::hush() {
    if (SceneObject* speaker = hermit()) speaker->require<NPC>().visible = false;
    if (SceneObject* subtitle = part("Words"))
        if (auto* fader = subtitle->get<UIFader>(); fader && subtitle->require<engine::UIGroup>().alpha > 0)
            fader->FadeOut();
}

SceneObject* Ending::part(const char* name) const {
    return screen_ ? SceneObject::findObject(*screen_, name) : nullptr;
}

void Ending::fadeIn(const char* name, float seconds) {
    SceneObject* o = part(name);
    if (auto* fader = o ? o->get<UIFader>() : nullptr) fader->FadeIn(seconds);
}

void Ending::showTimePlayed(float seconds) {
    if (SceneObject* t = part("Thank You"))
        if (auto* label = t->get<engine::UIText>()) label->text = thanks;
    if (SceneObject* t = part("Time Played"))
        if (auto* label = t->get<engine::UIText>()) label->text = "Time played: " + PlayClock::format(seconds);
}

// The title as reached during play: a new game starts over from the first room, the save file
// loads the last checkpoint, and Return walks back into the cave.
void Ending::toTitle() {
    isPlaying = false;
    lightReturned = false;
    if (auto* player = world().findFirst<Player>())
        require<CameraController>("Main Camera").target = &player->object();
    auto& gm = world().requireFirst<GameManager>();
    decorate("title", [&] {
        gm.openMenu("Main_menu", toTitleSeconds);
        if (SceneObject* title = world().find("Main_menu"))
            if (auto* menu = title->get<MainMenu>()) menu->previousMenu = "Pause_menu";
    });
    // Without a title to show, play goes on rather than staying frozen behind the light.
    if (gm.gameState != GameState::MainMenu) {
        handBack();
        return;
    }
    if (screen_) {
        if (auto* fader = screen_->get<UIFader>()) decorate("ending screen", [&] { fader->FadeOut(toTitleSeconds); });
        world().destroy(*screen_, toTitleSeconds + 0.1f);
        fadingScreen_ = screen_;
    }
    screen_ = nullptr;
}

void Ending::handBack() {
    isPlaying = false;
    lightReturned = false;
    if (screen_) world().destroy(*screen_);
    screen_ = nullptr;
    if (auto* gm = world().findFirst<GameManager>(); gm && gm->gameState == GameState::Transition)
        gm->gameState = GameState::InGame;
    if (SceneObject* player = world().find("Player"))
        if (auto* body = player->get<engine::RigidBody>()) body->setSimulated(true);
}

void Ending::onDisable() {
    if (isPlaying) handBack();
    // A new game or a load begun from the title replaces this room under its cover: the light,
    // drawn over every cover, must not veil the room that comes.
    if (fadingScreen_ && !fadingScreen_->destroyPending()) {
        fadingScreen_->setActive(false);
        world().destroy(*fadingScreen_);
    }
}

void Ending::describe(engine::Fields<Ending>& f) {
    f.field("words", &Ending::words)
        .field("thanks", &Ending::thanks)
        .field("screen", &Ending::screen)
        .field("isPlaying", &Ending::isPlaying)
        .field("lightReturned", &Ending::lightReturned);
}

}  // namespace game
