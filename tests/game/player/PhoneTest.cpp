/*
 * Checks that the player can be driven by touch once the platform is set to phone: by joystick, by
 * on-screen buttons, and with the joystick absent. Most tests send a pointer or key event into a
 * small world built in code, step frames where the effect needs them, and read the result from the
 * player. The last test plays the shipped game instead, because it needs the death menu and the
 * advertisement working together.
 */
#include "engine/ads/Advertising.h"
#include "engine/core/Log.h"
#include "engine/input/FixedJoystick.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/player/PlayerActionButton.h"
#include "game/player/PlayerAttack.h"
#include "tests/game/ShippedGame.h"
#include "tests/game/player/PlayerWorld.h"

using namespace engine;
using namespace game;
using testing_support::PlayerWorld;

namespace {

struct Phone : PlayerWorld {
    FixedJoystick* stick = nullptr;
    Canvas* canvas = nullptr;

    // The base constructor has already stepped one frame by now, so the phone platform and the
    // joystick apply only from the first frame a test steps.
    Phone() {
        h.display.platform = Display::Platform::Phone;
        auto& ui = h.world.create("Touch Canvas");
        canvas = &ui.add<Canvas>();
        auto& pad = h.world.templates().instantiate("Prefabs/Fixed Joystick", ui);
        stick = &pad.require<FixedJoystick>();
        // No frame runs between creating the pad and the first touch, so the layout is done here
        // for touchStick to measure.
        canvas->layout();
    }

    // A finger on the joystick, `v` of the way from its centre to its rim.
    void touchStick(Vec2 v) {
        const CanvasRect& area = stick->object().require<UIRect>().visibleRect();
        // Half the shorter side, so a pad 200 by 100 has a radius of 50 and `v` = {-0.25, 0}
        // presses 12.5 left of the centre.
        float radius = 0.5f * std::min(area.w, area.h);
        stick->pointerDown(PointerEvent{1, {}, area.center() + v * radius, canvas});
    }
};

}  // namespace

TEST_F(Phone, AnyLeftwardJoystickMovesAtFullSpeedAndLogsTheVector) {
    LogCapture capture;
    touchStick({-0.25f, 0});
    h.step();
    // Only the sign of each axis counts: -0.25 becomes -1, and below 0.1 and -0.2 become 1 and -1.
    // The log keeps the raw vector.
    EXPECT_EQ(player->movement, (Vec2{-1, 0}));
    EXPECT_EQ(playerObject->localScale, (Vec3{-1, 1, 0}));
    EXPECT_EQ(capture.lines().back(), "(-0.25, 0.00, 0.00)");
    touchStick({0.1f, -0.2f});
    h.step();
    EXPECT_EQ(player->movement, (Vec2{1, -1}));
}

TEST_F(Phone, KeysStillMoveWhereTheJoystickIsIdleButAttackKeysAreNotRead) {
    // A quarter of a second outlasts the 0.2 s starting cooldown, so a missing swing can't be
    // blamed on the sword not being ready.
    h.step(15);
    h.input.keyDown("Up");
    h.input.keyDown("J");
    h.step();
    EXPECT_EQ(player->movement, (Vec2{0, 1}));
    EXPECT_EQ(playerObject->getInChildren<PlayerAttack>(), nullptr);
}

TEST_F(Phone, OnScreenButtonsAttackAndRollThroughTheirCooldowns) {
    auto& attackButton = h.world.create("Attack Button").add<PlayerActionButton>();
    auto& rollButton = h.world.create("Roll Button").add<PlayerActionButton>([](PlayerActionButton& b) { b.action = "roll"; });
    h.step(15);
    // The press acts inside the call: the swing is looked for with no frame stepped in between.
    attackButton.pointerDown({});
    EXPECT_NE(playerObject->getInChildren<PlayerAttack>(), nullptr);
    EXPECT_FLOAT_EQ(player->cooldown, player->baseCooldown);
    rollButton.pointerDown({});
    EXPECT_TRUE(player->isRolling);
    // Ended by hand with no time passing, so that only the cooldown is left to refuse the second
    // press.
    player->isRolling = false;
    rollButton.pointerDown({});  // inside the roll cooldown: nothing
    EXPECT_FALSE(player->isRolling);
}

TEST(PhoneButtons, UnknownActionIsAnError) {
    Headless h;
    game::registerGameComponents();
    LogCapture capture;
    // No frame is stepped, so the error has to come from adding the button.
    h.world.create("Odd").add<PlayerActionButton>([](PlayerActionButton& b) { b.action = "jump"; });
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find("\"jump\""), std::string::npos);
}

using PhoneWithoutJoystick = PlayerWorld;

TEST_F(PhoneWithoutJoystick, SaysSoAndStillCountsTheCooldowns) {
    h.display.platform = Display::Platform::Phone;
    LogCapture capture;
    float before = player->cooldown;
    // Six frames at 60 a second are 0.1 s, the amount the cooldown must drop even with no joystick
    // to read.
    h.step(6);
    EXPECT_NEAR(player->cooldown, before - 0.1f, 1e-5f);
    ASSERT_FALSE(capture.errors().empty());
    EXPECT_NE(capture.errors()[0].find("joystick"), std::string::npos);
}

// Continue shows an advertisement card while play goes on; on a phone the touch controls beside
// the revived player must take their taps at once, not the card's.
TEST(PhoneButtons, AfterContinueTheOnScreenButtonsTakeTheirTapsWhileTheAdvertisementShows) {
    testing_support::ShippedGame g;
    g.h.display.platform = Display::Platform::Phone;
    g.startPlaying();
    auto& p = g.player().require<Player>();
    g.dieWhereStanding();
    ASSERT_TRUE(g.click("Continue"));
    g.h.step(60);
    auto& ads = Advertising::of(g.h.world);
    ASSERT_TRUE(ads.isShowing());
    ASSERT_TRUE(g.click("Roll Button"));
    EXPECT_TRUE(p.isRolling);
    // Forty frames outlast the 0.375 s roll, so the attack is tapped after rolling has ended.
    g.h.step(40);
    ASSERT_TRUE(g.click("Attack Button"));
    EXPECT_EQ(g.h.world.count<PlayerAttack>(), 1);
    EXPECT_TRUE(ads.isShowing()) << "neither tap was the card's";
    EXPECT_TRUE(g.click("Close")) << "which still closes by its own button";
    g.h.step();
    EXPECT_FALSE(ads.isShowing());
}
