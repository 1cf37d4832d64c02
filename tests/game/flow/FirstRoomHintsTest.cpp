#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/platform/Display.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "game/GameComponents.h"
#include "game/flow/PhoneArt.h"
#include "game/flow/ShownInRoom.h"

using namespace engine;
using namespace game;

namespace {

// The first room's hints ride on the persistent canvas: seen in that room only, in touch art on phones.
TEST(FirstRoomHints, ShownOnlyInTheirRoomAndDrawnForThePlatform) {
    registerGameComponents();
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        Headless h;
        h.display.platform = phone ? Display::Platform::Phone : Display::Platform::Desktop;
        for (const char* room : {"Room 1", "Room 2"}) h.world.scenes().define(room, [](World&) {});
        auto& hints = h.world.create("Control Hints");
        hints.survivesSceneLoads = true;
        auto& group = hints.add<UIGroup>();
        hints.add<ShownInRoom>();
        auto& hint = h.world.create("Movement Hint", &hints);
        auto& image = hint.add<UIImage>([](UIImage& i) { i.sprite = {"ui_hints.png", 0}; });
        hint.add<PhoneArt>([](PhoneArt& p) { p.phoneSprite = {"ui_hints.png", 3}; });
        EXPECT_EQ(image.sprite.frame, phone ? 3 : 0);

        h.world.scenes().loadNow("Room 1");
        h.step();
        EXPECT_FLOAT_EQ(group.alpha, 1);
        h.world.scenes().loadNow("Room 2");
        h.step();
        EXPECT_FLOAT_EQ(group.alpha, 0);
        h.world.scenes().loadNow("Room 1");
        h.step();
        EXPECT_FLOAT_EQ(group.alpha, 1);
    }
}

}  // namespace
