/*
 * Checks that on-screen hints follow the loaded room and the input device in use. ShownInRoom
 * drives the alpha of a group, and DeviceArt picks the sprite of an image; the image's own sprite
 * serves as the keyboard picture. Each test builds its objects in a headless world, then loads
 * scenes or feeds input and reads the group or image. The first picture is right as soon as
 * DeviceArt is added, while later changes are read after one step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Headless.h"
#include "engine/platform/Display.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "game/GameComponents.h"
#include "engine/input/Input.h"
#include "game/flow/DeviceArt.h"
#include "game/flow/ShownInRoom.h"

using namespace engine;
using namespace game;

namespace {

// The first room's hints ride on the persistent canvas: seen in that room only, in touch art on
// phones until another device is used.
TEST(FirstRoomHints, ShownOnlyInTheirRoomAndDrawnForThePlatform) {
    registerGameComponents();
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        Headless h;
        // Set before DeviceArt is added, because the starting picture is checked without a frame
        // in between.
        h.display.platform = phone ? Display::Platform::Phone : Display::Platform::Desktop;
        for (const char* room : {"Room 1", "Room 2"}) h.world.scenes().define(room, [](World&) {});
        auto& hints = h.world.create("Control Hints");
        // Without this, loading a room would take the hints away with the old scene and leave
        // `group` and `image` dangling.
        hints.survivesSceneLoads = true;
        auto& group = hints.add<UIGroup>();
        hints.add<ShownInRoom>();
        auto& hint = h.world.create("Movement Hint", &hints);
        auto& image = hint.add<UIImage>([](UIImage& i) { i.sprite = {"ui_hints.png", 0}; });
        hint.add<DeviceArt>([](DeviceArt& p) {
            p.padSprite = {"ui_hints_pad.png", 0};
            p.phoneSprite = {"ui_hints.png", 3};
        });
        EXPECT_EQ(image.sprite.frame, phone ? 3 : 0);

        h.world.scenes().loadNow("Room 1");
        h.step();
        EXPECT_FLOAT_EQ(group.alpha, 1);
        h.world.scenes().loadNow("Room 2");
        h.step();
        EXPECT_FLOAT_EQ(group.alpha, 0);
        // Coming back shows that leaving the room only hides the hints.
        h.world.scenes().loadNow("Room 1");
        h.step();
        EXPECT_FLOAT_EQ(group.alpha, 1);
    }
}

// The hints show the buttons of the device in use and follow the player from one to another.
TEST(FirstRoomHints, ShowTheDeviceInUseAndFollowASwitch) {
    registerGameComponents();
    Headless h;
    auto& hint = h.world.create("Attack Hint");
    auto& image = hint.add<UIImage>([](UIImage& i) { i.sprite = {"ui_hints.png", 1}; });
    hint.add<DeviceArt>([](DeviceArt& p) {
        p.padSprite = {"ui_hints_pad.png", 1};
        p.phoneSprite = {"ui_hints.png", 5};
    });
    // Sheet and frame are both needed: the keyboard and phone pictures share a sheet and differ
    // only in frame, 1 against 5.
    auto shows = [&] { return image.sprite.sheet + "#" + std::to_string(image.sprite.frame); };
    EXPECT_EQ(shows(), "ui_hints.png#1") << "a desktop starts with the keyboard";
    struct Step { std::function<void()> act; const char* picture; const char* why; };
    // The order matters, as each step starts from the picture the one before it left. The resting
    // stick, for example, must leave the keyboard picture set by the J key.
    const Step steps[] = {
        {[&] { h.input.keyDown("Pad X"); }, "ui_hints_pad.png#1", "a controller button"},
        {[&] { h.input.keyDown("J"); }, "ui_hints.png#1", "a key"},
        {[&] { h.input.setStick({0.2f, -0.3f}); }, "ui_hints.png#1", "a stick resting near its middle is no use"},
        {[&] { h.input.setStick({0, -0.9f}); }, "ui_hints_pad.png#1", "the stick pushed"},
        {[&] { h.input.pointerDown(Input::mousePointer, {10, 10}); }, "ui_hints.png#1", "the mouse goes with the keys"},
        {[&] { h.input.setTouchCount(1); }, "ui_hints.png#5", "a finger on the screen"},
        {[&] { h.input.keyDown("Pad Start"); }, "ui_hints_pad.png#1", "back to the controller"},
    };
    for (auto& step : steps) {
        step.act();
        h.step();
        EXPECT_EQ(shows(), step.picture) << step.why;
        // Nothing may stay held into the next step, or two devices would be in use at once. The
        // touch count is cleared separately.
        h.input.releaseAll();
        h.input.setTouchCount(0);
    }
}

}  // namespace
