// Input by name, fed the way the platform layer feeds it (SDL events), the on-screen joystick
// and the on-screen buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "engine/input/FixedJoystick.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

// SDL_Event is a union whose type says which member is in use, so type and the matching member
// must be set together. Starting from zero keeps the fields a test does not name at a known value.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event padButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}
SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}
// which tells the mouse that sent the event. SDL gives the mouse events it makes from touches the
// id SDL_TOUCH_MOUSEID, and a test passes that to play such a copy.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels like the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(Input, AxesAreRawFromKeysPadAndStick) {
    struct Case {
        std::vector<std::string> held;
        Vec2 stick;
        float h, v;
    };
    // Keys and stick add up before the sign is taken: Left with Right gives 0, and so does Right
    // with the stick fully left. The stick counts as -1 at -0.5 but as 0 at 0.3, so its threshold
    // lies between the two. Results are whole steps: 0.7 gives 1.
    for (auto& c : {Case{{"Right"}, {}, 1, 0}, Case{{"Left", "Right"}, {}, 0, 0}, Case{{"A"}, {}, -1, 0},
                    Case{{"W", "D"}, {}, 1, 1}, Case{{"S"}, {}, 0, -1}, Case{{"Pad Left", "Pad Up"}, {}, -1, 1},
                    Case{{}, {0.7f, 0}, 1, 0}, Case{{}, {0.3f, -0.2f}, 0, 0}, Case{{}, {-0.5f, -0.9f}, -1, -1},
                    Case{{"Right"}, {-1, 0}, 0, 0}}) {
        Input in;
        for (auto& k : c.held) in.keyDown(k);
        in.setStick(c.stick);
        EXPECT_EQ(in.getAxisRaw("Horizontal"), c.h) << c.held.size() << " " << c.stick.x;
        EXPECT_EQ(in.getAxisRaw("Vertical"), c.v) << c.held.size() << " " << c.stick.y;
    }
}

TEST(Input, ButtonsArePressedInTheirFirstFrameOnly) {
    struct Case {
        const char* key;
        const char* button;
    };
    for (auto c : {Case{"J", "Attack"}, Case{"Pad X", "Attack"}, Case{"Touch Attack", "Attack"}, Case{"K", "Roll"},
                   Case{"Space", "Roll"}, Case{"Pad A", "Roll"}, Case{"Touch Roll", "Roll"}}) {
        Input in;
        in.keyDown(c.key);
        EXPECT_TRUE(in.getButtonDown(c.button)) << c.key;
        EXPECT_FALSE(in.getButtonDown(std::string(c.button) == "Roll" ? "Attack" : "Roll")) << c.key;
        // Ends the press but not the hold. A second keyDown for a key that is still down must not
        // count as a new press, or a held key would attack every frame.
        in.endFrame();
        in.keyDown(c.key);  // still held: no second press
        EXPECT_FALSE(in.getButtonDown(c.button)) << c.key;
        EXPECT_TRUE(in.getButton(c.button)) << c.key;
        in.keyUp(c.key);
        EXPECT_FALSE(in.getButton(c.button)) << c.key;
    }
}

TEST(Input, AControllerGivesTheMenuKeys) {
    for (auto [pad, key] : {std::pair{"Pad Up", "W"}, {"Pad Down", "S"}, {"Pad Start", "Escape"}}) {
        Input in;
        in.keyDown(pad);
        EXPECT_TRUE(in.getKeyDown(key)) << pad;
        EXPECT_TRUE(in.getKey(key)) << pad;
        in.endFrame();
        EXPECT_FALSE(in.getKeyDown(key)) << pad;
    }
    // The mapping runs one way: a pad button answers for its keyboard key, but the key does not
    // answer for the pad button.
    Input in;
    in.keyDown("W");
    EXPECT_FALSE(in.getKeyDown("Pad Up")) << "only the controller stands in for the keyboard";
}

// B stands for Escape only while the game says a menu is up, and using up the Escape uses up the
// controller buttons that gave it, so one press acts once.
TEST(Input, ControllerBIsEscapeInMenusOnly) {
    Input in;
    bool menus = false;
    // Only the address matters. It is the token that setMenuCheck stores and clearMenuCheck
    // compares, and the number in it is not read.
    int owner = 0;
    in.setMenuCheck(&owner, [&] { return menus; });
    in.keyDown("Pad B");
    EXPECT_FALSE(in.getKeyDown("Escape")) << "in play B is the game's";
    // The check is asked at each query, not when the button goes down, so B pressed before the
    // menu came up reads as Escape at once, within the same frame.
    menus = true;
    EXPECT_TRUE(in.getKeyDown("Escape"));
    EXPECT_TRUE(in.getKey("Escape"));
    in.useUpKeyDown("Escape");
    EXPECT_FALSE(in.getKeyDown("Escape"));
    EXPECT_FALSE(in.getKeyDown("Pad B"));
    // Start gives Escape without needing the menu check, and it is used up in the same way as B.
    in.keyDown("Pad Start");
    in.useUpKeyDown("Escape");
    EXPECT_FALSE(in.getKeyDown("Pad Start"));

    int other = 0;
    in.clearMenuCheck(&other);
    // menus is still true, so this shows that the check is still in place. Once the owner clears
    // it, inMenus falls back to false although menus has not changed.
    EXPECT_TRUE(in.inMenus()) << "only its owner takes the check away";
    in.clearMenuCheck(&owner);
    EXPECT_FALSE(in.inMenus());
}

// The stick in a menu: a step on the push, the next after 0.4 s held, then one every 0.12 s; none
// outside menus, and none for a push that began outside until it is let go.
TEST(Input, TheStickStepsMenusWithARepeatWhileHeld) {
    constexpr float frame = 1.0f / 60;
    Input in;
    bool menus = true;
    in.setMenuCheck(&in, [&] { return menus; });
    // Runs n frames and returns those in which a step down was seen, counted from 0 at each call.
    // The order matters: stepStick makes the step, the query sees it, and endFrame clears it so
    // that it is not counted again. A step in another direction fails the test on the spot.
    auto runFrames = [&](int n) {
        std::vector<int> steps;
        for (int f = 0; f < n; ++f) {
            in.stepStick(frame);
            if (in.getKeyDown("S")) steps.push_back(f);
            EXPECT_FALSE(in.getKeyDown("W") || in.getKeyDown("Pad Left") || in.getKeyDown("Pad Right")) << f;
            in.endFrame();
        }
        return steps;
    };
    in.setStick({0.3f, -0.4f});
    EXPECT_TRUE(runFrames(10).empty()) << "inside the threshold";
    // The larger part of the push decides the direction. The 0.3 to the right gives no step to the
    // side.
    in.setStick({0.3f, -0.9f});  // mostly down
    auto steps = runFrames(60);
    // Makes sure the loop below has a gap to measure. At 60 frames a second, 0.4 s is 24 frames
    // and 0.12 s is 7.2, so the steps fall near frames 0, 24, 31 and 38, with gaps of 7 or 8;
    // hence the tolerance of 1.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], 0);
    EXPECT_NEAR(steps[1], 24, 1) << "0.4 s";
    for (std::size_t i = 2; i < steps.size(); ++i) EXPECT_NEAR(steps[i] - steps[i - 1], 7.2, 1) << "0.12 s apart";
    EXPECT_EQ(in.getAxisRaw("Vertical"), -1) << "and it still moves";
    in.setStick({});
    EXPECT_TRUE(runFrames(5).empty());

    menus = false;
    in.setStick({0, -1});
    EXPECT_TRUE(runFrames(30).empty()) << "in play the stick only walks";
    menus = true;
    EXPECT_TRUE(runFrames(60).empty()) << "a walk's push moves no menu opened over it";
    // One frame with the stick centred is what makes the next push count as new. Without it the
    // push would still be the one that began in play.
    in.setStick({});
    runFrames(1);
    in.setStick({0, -1});
    EXPECT_EQ(runFrames(1).size(), 1u) << "a fresh push does";
}

TEST(Input, SdlEventsReachInputByName) {
    Headless h;
    handleInputEvent(h.world, key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(h.input.getKeyDown("Escape"));
    h.input.endFrame();
    // The key is still held from the first event, and endFrame has cleared its press, so a press
    // seen now could only come from the repeat.
    handleInputEvent(h.world, key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    EXPECT_FALSE(h.input.getKeyDown("Escape")) << "a key repeat is no new press";
    handleInputEvent(h.world, key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_FALSE(h.input.getKey("Escape"));

    handleInputEvent(h.world, padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(h.input.getButtonDown("Roll"));
    handleInputEvent(h.world, padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    EXPECT_EQ(h.input.getAxisRaw("Horizontal"), 1);
    // SDL's vertical stick axis grows downwards, so -30000, about -0.92 of full travel, is up and
    // its sign has to be turned for the game's axis.
    handleInputEvent(h.world, padAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000));
    EXPECT_EQ(h.input.getAxisRaw("Vertical"), 1) << "stick pushed away from the player is up";

    // Unplugging the last controller lets go of what it held.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 7;
    // No button-up or axis event follows an unplugged controller, so the removal itself must
    // release A and the D-pad and centre the stick. Otherwise the player would keep walking.
    handleInputEvent(h.world, gone);
    EXPECT_EQ(h.input.getAxisRaw("Horizontal"), 0);
    EXPECT_EQ(h.input.getAxisRaw("Vertical"), 0);
    EXPECT_FALSE(h.input.getButton("Roll"));
}

TEST(Input, MouseAndFingersBecomePointersAndTouches) {
    Headless h;
    handleInputEvent(h.world, mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    // Must be dropped: the finger event already stands for this touch, and taking both would act
    // twice on one tap.
    handleInputEvent(h.world, mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // a touch's copy
    ASSERT_EQ(h.input.pointerActions().size(), 1u);
    EXPECT_EQ(h.input.pointerActions()[0].position, (Vec2{100, 200}));
    EXPECT_EQ(h.input.touchCount(), 0) << "a desktop mouse is no touch";
    h.input.endFrame();
    EXPECT_TRUE(h.input.pointerActions().empty());

    handleInputEvent(h.world, finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));
    handleInputEvent(h.world, finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f));
    EXPECT_EQ(h.input.touchCount(), 2);
    // The latest action is the second finger's: 0.1 of 1280 is 128 and 0.1 of 720 is 72, so
    // fractions have been turned into pixels.
    EXPECT_EQ(h.input.pointerActions().back().position, (Vec2{128, 72}));
    // Fingers are told apart by id. Lifting 3 leaves 4 down.
    handleInputEvent(h.world, finger(SDL_FINGERUP, 3, 0.5f, 0.25f));
    EXPECT_EQ(h.input.touchCount(), 1);

    // Run as a phone, the mouse stands for a finger.
    Headless phone;
    phone.display.platform = Display::Platform::Phone;
    handleInputEvent(phone.world, mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    EXPECT_EQ(phone.input.touchCount(), 1);
    handleInputEvent(phone.world, mouse(SDL_MOUSEBUTTONUP, 10, 10));
    EXPECT_EQ(phone.input.touchCount(), 0);
}

namespace {

// The joystick template on a canvas; 1280 x 720 puts canvas point (x, y) on pixel (640 + 2x, 360 - 2y).
struct Stick : ::testing::Test {
    // Must stay the first member: canvas is a reference into this world, and members are set up in
    // the order they are declared.
    Headless h;
    SceneObject& canvas = h.world.create("Canvas");
    FixedJoystick* stick = nullptr;
    Vec2 centre;

    Stick() {
        canvas.add<Canvas>();
        auto& o = h.world.templates().instantiate("Prefabs/Fixed Joystick", canvas);
        stick = &o.require<FixedJoystick>();
        centre = o.require<UIRect>().rect().center();
    }
    // Canvas units are two pixels wide and count upwards, while pixels count downwards, hence the
    // minus. The point (200, 0) lands on pixel (1040, 360).
    static Vec2 screen(Vec2 p) { return {640 + 2 * p.x, 360 - 2 * p.y}; }
    // These three take offsets from the joystick's centre in canvas units. They only feed the
    // input; the tests call h.step() before they read the joystick.
    void down(int id, Vec2 offset) { h.input.pointerDown(id, screen(centre + offset)); }
    void drag(int id, Vec2 offset) { h.input.pointerMove(id, screen(centre + offset)); }
    void up(int id, Vec2 offset) { h.input.pointerUp(id, screen(centre + offset)); }
};

}  // namespace

TEST_F(Stick, DragGivesADirectionOfAtMostOne) {
    // The base is 64 units across: a radius of 32.
    down(1, {16, 0});
    h.step();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);
    // 100 units is past the radius of 32, so the direction stops at 1 instead of reaching about
    // 3.1.
    drag(1, {0, 100});
    h.step();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1);
    // On a diagonal the length is held to 1, not each part by itself, which would give about 1.41
    // and make diagonal walking faster.
    drag(1, {-300, -300});
    h.step();
    EXPECT_NEAR(stick->Direction().magnitude(), 1, 1e-6);
    EXPECT_LT(stick->Horizontal(), 0);
    auto* knob = stick->handle.get();
    ASSERT_TRUE(knob);
    EXPECT_NEAR((knob->position().xy() - centre).magnitude(), 32, 1e-3) << "the knob follows, up to the rim";
    up(1, {-300, -300});
    h.step();
    EXPECT_EQ(stick->Direction(), Vec2{});
    EXPECT_EQ(knob->position().xy(), centre);
}

TEST_F(Stick, OtherFingersAndHiddenControlsDoNotMoveIt) {
    down(1, {16, 16});
    down(2, {200, 0});  // a second finger, far from the stick
    h.step();
    // Finger 2 slides onto the base, where a press would have moved the stick, but it began
    // elsewhere and finger 1 still has the control. The direction stays at 16 / 32 = 0.5 on both
    // axes.
    drag(2, {0, -16});
    h.step();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f);
    up(1, {16, 16});
    h.step();
    // An offset of 3 is 3 / 32, about 0.09, which is under the dead zone of 0.2 and so counts as
    // no direction at all.
    stick->deadZone = 0.2f;
    down(3, {3, 0});
    h.step();
    EXPECT_EQ(stick->Direction(), Vec2{});
    up(3, {3, 0});
    // The group sits on the canvas, above the joystick, and switches off what is below it. An
    // offset of (16, 0) would otherwise give 0.5, well past the dead zone.
    canvas.add<UIGroup>([](UIGroup& g) { g.interactable = false; });
    down(4, {16, 0});
    h.step();
    EXPECT_EQ(stick->Direction(), Vec2{});
}

TEST_F(Stick, OnScreenButtonsActAsButtons) {
    auto& o = h.world.create("Attack Button", &canvas);
    o.add<UIRect>([](UIRect& r) {
        r.anchoredPosition = {200, 0};
        r.size = {32, 32};
    });
    o.add<UIImage>();
    o.add<OnScreenButton>([](OnScreenButton& b) { b.button = "Attack"; });
    h.input.pointerDown(5, screen({200, 0}));
    // Steps the world alone so that the press can be read before endFrame clears it.
    h.world.step(1 / 60.0);
    EXPECT_TRUE(h.input.getButtonDown("Attack")) << "in the frame the finger landed";
    h.input.endFrame();
    h.step();
    EXPECT_FALSE(h.input.getButtonDown("Attack"));
    EXPECT_TRUE(h.input.getButton("Attack"));
    h.input.pointerUp(5, screen({200, 0}));
    h.step();
    EXPECT_FALSE(h.input.getButton("Attack"));
    // Hidden while held (a menu opens), it lets go.
    h.input.pointerDown(6, screen({200, 0}));
    h.step();
    // Finger 6 never lifts and no frame runs in between, so switching the object off must itself
    // let go of the button. Otherwise Attack would stay held behind the menu.
    o.setActive(false);
    EXPECT_FALSE(h.input.getButton("Attack"));
}
