/*
 * Works out each frame which clip the moment calls for and moves the one music source to it.
 * wanted() chooses from the game state, the ending and a living boss. onFrame() remembers that
 * choice and when it last changed, and switches once it has held for settleSeconds.
 */
#include "game/flow/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/enemies/Boss.h"
#include "game/flow/GameManager.h"
#include "game/scenery/Ending.h"

namespace game {

engine::AudioClip MusicPlayer::wanted() const {
    const engine::AudioClip playing = music ? music->clip : engine::AudioClip{};
    auto* gm = world().findFirst<GameManager>();
    if (!gm) return playing;
    auto* ending = world().findFirst<Ending>();
    // Tested before the menu states, so a pause menu opened after the light has returned still
    // gets the title theme.
    if (gm->gameState == GameState::MainMenu || (ending && ending->lightReturned)) return titleTheme;
    switch (gm->gameState) {
        case GameState::PauseMenu:
        case GameState::OptionsMenu:
        case GameState::Menu: return playing;
        default: return livingBoss(world()) ? bossTheme : caveTheme;
    }
}

void MusicPlayer::onFrame() {
    if (!music) throw engine::MissingObject("the music source of the music player on '" + object().name + "'");
    const engine::AudioClip clip = wanted();
    const double now = world().time.time;
    // A new choice restarts the wait: a boss theme called for at 10.00 s and dropped at 10.02 s
    // never reaches the source.
    if (!(clip == calledFor_)) {
        calledFor_ = clip;
        calledSince_ = now;
    }
    if (clip.empty() || (clip == music->clip && music->playCount() > 0)) return;
    const bool first = music->playCount() == 0;
    // The very first clip plays without waiting, and the 1e-9 keeps rounding from costing a frame
    // when the wait is exactly up.
    if (!first && now - calledSince_ + 1e-9 < settleSeconds) return;
    music->clip = clip;
    music->play();
}

void MusicPlayer::describe(engine::Fields<MusicPlayer>& f) {
    f.field("music", &MusicPlayer::music)
        .field("titleTheme", &MusicPlayer::titleTheme)
        .field("caveTheme", &MusicPlayer::caveTheme)
        .field("bossTheme", &MusicPlayer::bossTheme);
}

}  // namespace game
