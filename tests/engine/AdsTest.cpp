// The advertising service: the game identifier setting, the in-house card and its dismissal.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include <unistd.h>

#include "engine/Headless.h"
#include "engine/ads/Advertising.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerClick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Members are initialised in declaration order, so the world in h must stand before ads, which is
// looked up in it. The reference cast throws std::bad_cast if the world's service is any other
// kind, which fails the test at once.
struct Ads : ::testing::Test {
    Headless h;
    InHouseAdvertising& ads = dynamic_cast<InHouseAdvertising&>(Advertising::of(h.world));
    int gameClicks = 0;
    SceneObject* gameButton = nullptr;

    Ads() {
        // A game button where the card's dimmer will lie over it.
        auto& canvas = h.world.create("Canvas");
        canvas.add<Canvas>();
        gameButton = &h.world.create("Pause", &canvas);
        gameButton->add<UIRect>([](UIRect& r) { r.anchoredPosition = {250, 150}; });
        gameButton->add<UIImage>();
        gameButton->add<UIButton>().onClick.push_back([this] { ++gameClicks; });
        // Selected up front so a test can tell whether showing the card takes the selection away.
        EventSystem::of(h.world).setSelected(gameButton);
    }
};

// Notes, in its frame work, whether the card is up.
struct FrameProbe : Component {
    // Both pointers must be set before the first frame, since onFrame follows them without a null
    // check.
    bool* seen = nullptr;
    InHouseAdvertising* ads = nullptr;
    void onFrame() override { *seen = ads->isShowing(); }
};

// The process id in the path keeps test processes running at once apart. Within one process a
// repeated name reuses the folder, and opening the stream truncates the old file, so each call
// leaves just its own text.
fs::path settingsDir(const std::string& name, const std::string& text) {
    auto dir = fs::temp_directory_path() / ("deepcave-ads-" + std::to_string(::getpid())) / name;
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json") << text;
    return dir;
}

}  // namespace

TEST_F(Ads, WithoutAGameIdentifierAdsAreOffAndItSaysSoOnce) {
    LogCapture log;
    ads.initialise("", false);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_FALSE(ads.isInitialised());
    ads.show("OnDeath");
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(h.world.find("Ad Card"), nullptr);
    // The count covers the whole test: still one after show, so the refused show added no line of
    // its own.
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(Ads, TheCardSitsInACornerAndLeavesTheGameItsClicksAndSelection) {
    ads.initialise("deepcave-test", true);
    ads.show("OnDeath");
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.lastPlacement(), "OnDeath");
    EXPECT_EQ(EventSystem::of(h.world).selected(), gameButton) << "a Space or A meant for play is not the card's";
    h.step();
    auto& panel = h.world.require("Ad Panel").require<UIRect>().visibleRect();
    auto& canvas = h.world.require("Ad Card").require<Canvas>();
    // Dividing pixels by the scale gives canvas units, the measure the panel's rectangle is
    // compared in, with (0, 0) at the middle and y growing upwards. A 1920x1080 screen at scale 2
    // would give 960x540: the card may then cover at most 25920 square units, and must start right
    // of x = 240 and below y = -135.
    const float w = canvas.screenSize().x / canvas.scale(), hgt = canvas.screenSize().y / canvas.scale();
    EXPECT_LE(panel.w * panel.h, w * hgt / 20) << "a small card";
    EXPECT_FALSE(panel.contains({0, 0})) << "the middle of the screen stays in sight";
    EXPECT_GT(panel.x, w / 4) << "at the right edge";
    EXPECT_LT(panel.y, -hgt / 4) << "at the bottom edge";
    EXPECT_TRUE(ui::clickByName(h.world, "Pause")) << "what lies outside the card still takes clicks";
    EXPECT_EQ(gameClicks, 1);
    ads.show("OnDeath");
    EXPECT_EQ(ads.shownCount(), 1) << "one card at a time";
    EXPECT_TRUE(ui::clickByName(h.world, "Close"));
    EXPECT_FALSE(ads.isShowing());
    // The card stops showing as soon as Close is clicked; its objects are looked for after a
    // further step.
    h.step();
    EXPECT_EQ(h.world.find("Ad Card"), nullptr);
}

TEST_F(Ads, EscapeReturnAndTimeCloseTheCardAtTheEndOfTheFrame) {
    ads.initialise("deepcave-test", false);
    // The fixture left the game button selected, and it would take the Return meant here for the
    // card.
    EventSystem::of(h.world).setSelected(nullptr);  // as in play: a Return the game's selection takes is the game's
    for (const char* key : {"Escape", "Return", "Keypad Enter", "Pad Start"}) {
        SCOPED_TRACE(key);
        ads.show("OnDeath");
        h.input.keyDown(key);
        bool showingDuringTheFrame = false;
        h.world.create("Probe").add<FrameProbe>([&](FrameProbe& p) { p.seen = &showingDuringTheFrame; p.ads = &ads; });
        h.step();
        h.input.keyUp(key);
        EXPECT_TRUE(showingDuringTheFrame) << "the rest of the frame still sees it up";
        EXPECT_FALSE(ads.isShowing());
        // The probe holds the address of a local of this pass, so it has to go before that local
        // does.
        h.world.destroy(h.world.require("Probe"));
        h.step();
    }
    ads.show("OnDeath");
    // At 60 steps a second, a showSeconds of 5 would mean 298 steps with the card still up, then
    // three more to 301, just past its time.
    h.step(static_cast<int>(ads.showSeconds * 60) - 2);
    EXPECT_TRUE(ads.isShowing()) << "shown for its whole time";
    h.step(3);
    EXPECT_FALSE(ads.isShowing());
}

// The close button names the key of the device in use, following the player from one to another;
// before any input, the platform's own.
TEST_F(Ads, TheCloseHintFollowsTheDeviceInUse) {
    ads.initialise("deepcave-test", false);
    // Looks the label up afresh at each call, so the card must be up whenever it is used.
    auto hint = [&] { return h.world.require("Close Label").require<UIText>().text; };
    h.display.platform = Display::Platform::Phone;
    ads.show("OnDeath");
    EXPECT_EQ(hint(), "Close") << "a phone before any input";
    struct Case { const char* what; std::function<void()> use; const char* hint; };
    // The order matters: each expected hint differs from the one before it, so a label that failed
    // to change would be caught. The keys used are ones that leave the card open.
    const Case cases[] = {
        {"a controller", [&] { h.input.keyDown("Pad X"); }, "Close (Start)"},
        {"the keyboard", [&] { h.input.keyDown("J"); }, "Close (Esc)"},
        {"the stick", [&] { h.input.setStick({0.9f, 0}); }, "Close (Start)"},
        {"a finger", [&] { h.input.setTouchCount(1); }, "Close"},
        {"the mouse", [&] { h.input.pointerMove(Input::mousePointer, {1, 1}); h.input.pointerDown(Input::mousePointer, {1, 1}); }, "Close (Esc)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.use();
        h.step();
        // Everything is let go before the hint is read, so it must outlast the input that set it,
        // and the next device starts with nothing held.
        h.input.releaseAll();
        h.input.setTouchCount(0);
        EXPECT_EQ(hint(), c.hint);
    }
}

TEST_F(Ads, TheCardStaysThroughASceneLoad) {
    // The new room builds nothing but a floor, so a card still up after the load was carried over.
    h.world.scenes().define("Room 2", [](World& w) { w.create("Floor"); });
    ads.initialise("deepcave-test", false);
    ads.show("OnDeath");
    h.world.scenes().load("Room 2");
    h.step(2);
    EXPECT_TRUE(ads.isShowing());
}

TEST(AdSettings, TheGameIdentifierComesFromTheSettingsFile) {
    struct Case {
        const char* text;
        const char* id;
        int errors;
    };
    // A missing section or key is silent, while a value of the wrong type or unreadable JSON logs
    // one error. Each of these gives an empty identifier; the number 1234 is not turned into text.
    for (auto c : {Case{R"({"advertising": {"gameId": "1234"}})", "1234", 0}, Case{R"({"advertising": {}})", "", 0},
                   Case{R"({"other": 1})", "", 0}, Case{R"({"advertising": {"gameId": 1234}})", "", 1},
                   Case{"{not json", "", 1}}) {
        // A fresh capture for each case keeps one case's errors out of the next one's count.
        LogCapture log;
        EXPECT_EQ(advertisingGameId(settingsDir("case", c.text)), c.id) << c.text;
        EXPECT_EQ(static_cast<int>(log.errors().size()), c.errors) << c.text;
    }
    // A folder that does not exist counts as no setting, with no error logged.
    LogCapture log;
    EXPECT_EQ(advertisingGameId(fs::temp_directory_path() / "deepcave-no-such-folder"), "");
    EXPECT_TRUE(log.errors().empty());
}

TEST(AdSettings, AnotherServiceCanBePluggedIn) {
    // Keeps the placements it is asked for instead of drawing anything, and reports itself as
    // showing from the first one on.
    struct Recording : Advertising {
        std::vector<std::string> shown;
        void initialise(const std::string&, bool) override {}
        bool isInitialised() const override { return true; }
        void show(std::string_view p) override { shown.emplace_back(p); }
        bool isShowing() const override { return !shown.empty(); }
    };
    Headless h;
    // The test keeps its own shared pointer so it can read what was recorded after the world has
    // been given the service.
    auto r = std::make_shared<Recording>();
    Advertising::install(h.world, r);
    Advertising::of(h.world).show("OnDeath");
    EXPECT_EQ(r->shown, std::vector<std::string>{"OnDeath"});
    EXPECT_TRUE(Advertising::of(h.world).isShowing());
}
