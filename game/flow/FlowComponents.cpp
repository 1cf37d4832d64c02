// Game flow: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/flow/AudioFadeIn.h"
#include "game/flow/CanvasTitle.h"
#include "game/flow/ControlFader.h"
#include "game/flow/DeviceArt.h"
#include "game/flow/GameManager.h"
#include "game/flow/MobileSupport.h"
#include "game/flow/MusicPlayer.h"
#include "game/flow/Notice.h"
#include "game/flow/PlayClock.h"
#include "game/flow/Selector.h"
#include "game/flow/ShownInRoom.h"
#include "game/flow/TextFader.h"
#include "game/flow/UIFader.h"
#include "game/flow/YouDied.h"

namespace game {

// The strings are the names data files use, so a class can be renamed in code while its string
// stays, but changing a string cuts off data that still has the old one.
void registerFlowComponents() {
    using engine::registerComponent;
    registerComponent<GameManager>("GameManager");
    // GameManager requires one on each menu it opens or closes, and CanvasTitle requires one on
    // its own object.
    registerComponent<UIFader>("UIFader");
    // GameManager throws if the main or pause menu has none among its children when it opens.
    registerComponent<Selector>("Selector");
    registerComponent<YouDied>("YouDied");
    registerComponent<MobileSupport>("MobileSupport");
    registerComponent<Notice>("Notice");
    registerComponent<DeviceArt>("DeviceArt");
    registerComponent<ShownInRoom>("ShownInRoom");
    registerComponent<CanvasTitle>("CanvasTitle");
    // Fades hints through the UIFader components its four fields refer to, and skips a field left
    // null.
    registerComponent<ControlFader>("ControlFader");
    registerComponent<TextFader>("TextFader");
    registerComponent<AudioFadeIn>("AudioFadeIn");
    registerComponent<MusicPlayer>("MusicPlayer");
    registerComponent<PlayClock>("PlayClock");
}

}  // namespace game
