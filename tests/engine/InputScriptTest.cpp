/*
 * Checks that text scripts of timed input become events, and that those events play back as
 * per-frame changes. The parsing tests feed text through parse and compare events, or through
 * errorOf and compare the message with its file and line. The playback tests build a player from
 * parsed text and ask it about single frames, so they rest on the parser's sorting as well. A
 * press is the case to watch: it adds a release one frame later, which later lines for the same
 * key can cancel or put off. Only the loading test touches the disk, in a folder it removes at its
 * end.
 */
#include "engine/input/InputScript.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Errors.h"

namespace {

using engine::DataError;
using engine::InputEvent;
using engine::InputScriptPlayer;
using Strings = std::vector<std::string>;

// The name passed here is what the expected messages start with, so changing it breaks the error
// tests. With no validator given, key names are not looked up anywhere: J and Jump would both
// pass.
std::vector<InputEvent> parse(std::string_view text, const engine::KeyValidator& keys = {}) {
    return engine::parseInputScript(text, "intro.input", keys);
}

// Returns a marker when nothing is thrown, so a line that is wrongly accepted shows up as "(no
// error)" in the failed comparison. Other exception types pass through and fail the test by
// themselves.
std::string errorOf(std::string_view text, const engine::KeyValidator& keys = {}) {
    try {
        parse(text, keys);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(InputScriptParse, ReadsEveryCommandSortedByFrame) {
    const char* script =
        "# title screen\n"
        "\n"
        "  30 press Return   # start\r\n"
        "10 hold Right\n"
        "\t45 click  Options  Menu \n"
        "10 touch 2\n"
        "60 release Right\n"
        "10 press J\n"
        "90 quit";
    auto events = parse(script);
    ASSERT_EQ(events.size(), 7u);

    struct Expected {
        int frame;
        InputEvent::Kind kind;
        std::string key;
        std::string name;
        int touches;
        int line;
    };
    std::vector<Expected> expected{
        {10, InputEvent::Hold, "Right", "", 0, 4},
        {10, InputEvent::Touch, "", "", 2, 6},
        {10, InputEvent::Press, "J", "", 0, 8},
        {30, InputEvent::Press, "Return", "", 0, 3},
        {45, InputEvent::Click, "", "Options  Menu", 0, 5},
        {60, InputEvent::Release, "Right", "", 0, 7},
        {90, InputEvent::Quit, "", "", 0, 9},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].frame, expected[i].frame);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].key, expected[i].key);
        EXPECT_EQ(events[i].name, expected[i].name);
        EXPECT_EQ(events[i].touches, expected[i].touches);
        EXPECT_EQ(events[i].line, expected[i].line);
    }
}

TEST(InputScriptParse, EmptyAndCommentOnlyScriptsHaveNoEvents) {
    EXPECT_TRUE(parse("").empty());
    EXPECT_TRUE(parse("# nothing yet\n\n   \n# still nothing\n").empty());
}

TEST(InputScriptParse, RejectsMalformedLinesNamingFileAndLine) {
    struct Case {
        std::string line;
        std::string expected;
    };
    // Each text is the start of the message after the line number, so some stop early and leave
    // the rest unchecked. 2147483647 fits an int but is refused all the same: a press there would
    // have to let go on the frame after, which an int cannot hold.
    std::vector<Case> cases{
        {"jump", "frame 'jump' is not a non-negative integer"},
        {"-1 press A", "frame '-1' is not a non-negative integer"},
        {"1.5 press A", "frame '1.5'"},
        {"+3 press A", "frame '+3'"},
        {"99999999999 quit", "frame '99999999999' is too large"},
        {"2147483647 quit", "frame '2147483647' is too large"},
        {"10", "missing command after frame 10"},
        {"10   # just a frame", "missing command after frame 10"},
        {"10 jump", "unknown command 'jump'"},
        {"10 Press A", "unknown command 'Press'"},
        {"10 press", "'press' needs a key name"},
        {"10 hold  # which key?", "'hold' needs a key name"},
        {"10 release Left Shift", "'release' takes one key name, got 'Left Shift'"},
        {"10 click", "'click' needs the name of a UI element"},
        {"10 click    ", "'click' needs the name"},
        {"10 touch", "'touch' needs a finger count"},
        {"10 touch -2", "touch count '-2'"},
        {"10 touch two", "touch count 'two'"},
        {"10 touch 1 2", "touch count '1 2'"},
        {"10 quit now", "'quit' takes no arguments, got 'now'"},
        {"10 point", "'point' needs the name of a UI element"},
        {"10 pad", "unknown pad command ''"},
        {"10 pad jump", "unknown pad command 'jump'"},
        {"10 pad connect 2", "'pad connect' takes nothing more, got '2'"},
        {"10 pad press", "'pad press' needs a controller button"},
        {"10 pad hold Z", "'pad hold' needs a controller button (A, B, X, Y, Start, Back, Up, Down, Left, Right), got 'Z'"},
        {"10 pad release a", "'pad release' needs a controller button"},
        {"10 pad stick 1", "'pad stick' needs two numbers from -1 to 1, got '1'"},
        {"10 pad stick 1.5 0", "'pad stick' needs two numbers from -1 to 1, got '1.5 0'"},
        {"10 pad stick 0 x", "'pad stick' needs two numbers from -1 to 1, got '0 x'"},
        {"10 pad stick 0 0 0", "'pad stick' needs two numbers from -1 to 1, got '0 0 0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string msg = errorOf("0 press Return\n# menu\n" + c.line + "\n20 quit\n");
        EXPECT_NE(msg.find("intro.input: line 3: " + c.expected), std::string::npos) << msg;
    }
}

TEST(InputScriptParse, KeyValidatorDecidesWhichKeysExist) {
    const std::set<std::string> known{"Escape", "Left Shift"};
    // Holds known by reference, so the set has to outlive each parse that uses the validator.
    engine::KeyValidator keys = [&](const std::string& k) { return known.count(k) > 0; };

    // A name with a space reaches the validator whole. Without a validator the same two words are
    // refused as more than one key name, as the 'release' case above shows.
    auto events = parse("1 hold Left Shift\n2 press Escape\n", keys);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, "Left Shift");

    std::string msg = errorOf("1 press Escape\n2 press Jump\n", keys);
    EXPECT_NE(msg.find("intro.input: line 2: unknown key 'Jump'"), std::string::npos) << msg;
}

TEST(InputScriptParse, LoadingNamesTheFileOnFailure) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "input-script-test";
    std::filesystem::create_directories(dir);
    auto path = dir / "boss.input";
    std::ofstream(path) << "5 press Space\n6 dance\n";

    try {
        engine::loadInputScript(path);
        ADD_FAILURE() << "expected DataError";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(path.generic_string() + ": line 2: unknown command 'dance'"),
                  std::string::npos)
            << e.what();
    }

    // Opening for output empties the file first, so the bad line is gone and the same path now
    // loads with one event.
    std::ofstream(path) << "5 press Space\n";
    EXPECT_EQ(engine::loadInputScript(path).size(), 1u);

    auto missing = dir / "missing.input";
    try {
        engine::loadInputScript(missing);
        ADD_FAILURE() << "expected DataError";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.input"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

InputScriptPlayer playerFor(std::string_view script) { return InputScriptPlayer(parse(script)); }

// Asking for a frame uses nothing up: frames 5 and 6 are asked twice and answer the same. The last
// frame is 6, not 5, because the release that the press adds counts too; a run that stopped at 5
// would leave the key down.
TEST(InputScriptPlayer, PressGoesDownThenUpOnTheNextFrame) {
    auto player = playerFor("5 press Return\n");
    EXPECT_TRUE(player.at(4).empty());
    EXPECT_EQ(player.at(5).down, Strings{"Return"});
    EXPECT_TRUE(player.at(5).up.empty());
    EXPECT_EQ(player.at(6).up, Strings{"Return"});
    EXPECT_TRUE(player.at(6).down.empty());
    EXPECT_TRUE(player.at(7).empty());
    EXPECT_EQ(player.lastFrame(), 6);
}

TEST(InputScriptPlayer, TracksKeysAsHeldOrNot) {
    struct Case {
        const char* name;
        const char* script;
        int frame;
        Strings down;
        Strings up;
    };
    // Two traces: "2 press Up" plans a release on frame 3, and "2 hold Up" on the same frame drops
    // that plan, so frame 3 changes nothing. With "3 press A" and "4 press A" the release due on 4
    // moves to 5, so frame 4 has neither an up nor a second down.
    std::vector<Case> cases{
        {"hold stays down", "2 hold Left\n9 release Left\n", 5, {}, {}},
        {"release lifts a held key", "2 hold Left\n9 release Left\n", 9, {}, {"Left"}},
        {"release of an idle key does nothing", "9 release Left\n", 9, {}, {}},
        {"hold cancels the pending release", "2 press Up\n2 hold Up\n", 3, {}, {}},
        {"press on a held key lets go next frame", "1 hold Up\n4 press Up\n", 5, {}, {"Up"}},
        {"back-to-back presses read as one hold", "3 press A\n4 press A\n", 4, {}, {}},
        {"back-to-back presses release once", "3 press A\n4 press A\n", 5, {}, {"A"}},
        {"several keys in script order", "7 hold W\n7 press Space\n7 hold D\n", 7, {"W", "Space", "D"}, {}},
        {"one up while another goes down", "1 press J\n2 press K\n", 2, {"K"}, {"J"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh player is asked straight for the frame, so what is held by then must follow from
        // the script and not from earlier calls.
        auto input = playerFor(c.script).at(c.frame);
        EXPECT_EQ(input.down, c.down);
        EXPECT_EQ(input.up, c.up);
    }
}

TEST(InputScriptPlayer, ReportsClicksTouchesAndQuit) {
    // Two clicks on one frame are both kept, in order, while two touch lines on one frame leave
    // only the later count.
    auto player = playerFor(
        "12 click Start Game\n"
        "12 click  Back \n"
        "20 touch 1\n"
        "20 touch 3\n"
        "25 touch 0\n"
        "40 quit\n");
    EXPECT_EQ(player.at(12).clicks, (Strings{"Start Game", "Back"}));
    EXPECT_EQ(player.at(20).touches, 3) << "the last touch line of a frame wins";
    // No value means the script says nothing about fingers on that frame. It is not the same as
    // the 0 on frame 25, which lifts them.
    EXPECT_FALSE(player.at(21).touches.has_value());
    EXPECT_EQ(player.at(25).touches, 0);
    EXPECT_FALSE(player.at(39).quit);
    EXPECT_TRUE(player.at(40).quit);
    EXPECT_EQ(player.lastFrame(), 40);
    // With no events the last frame is -1, one below the first possible frame, since a script with
    // a line on frame 0 would have to give 0 or more.
    EXPECT_EQ(InputScriptPlayer({}).lastFrame(), -1);
}

TEST(InputScriptPlayer, ReportsPointsAndTheControllersChangesInOrder) {
    auto player = playerFor(
        "1 pad connect\n"
        "5 point Options\n"
        "5 pad press A\n"
        "5 pad stick -0.5 1\n"
        "6 pad hold A\n"
        "9 pad release A\n"
        "12 pad disconnect\n");
    EXPECT_TRUE(player.usesPad());
    EXPECT_FALSE(playerFor("1 press A\n").usesPad());
    EXPECT_EQ(player.at(5).points, (Strings{"Options"}));
    using engine::PadChange;
    // Reduces a frame's controller changes to kind and button, in order. Connect, stick and
    // disconnect changes carry no button, so theirs is empty.
    auto kinds = [&](int f) {
        std::vector<std::pair<PadChange::Kind, std::string>> out;
        for (auto& c : player.at(f).pad) out.emplace_back(c.kind, c.button);
        return out;
    };
    using Changes = std::vector<std::pair<PadChange::Kind, std::string>>;
    EXPECT_EQ(kinds(1), (Changes{{PadChange::Connect, ""}}));
    EXPECT_EQ(kinds(5), (Changes{{PadChange::Down, "A"}, {PadChange::Stick, ""}}));
    // Index 1 is the stick because the check above has fixed the order: button A goes down first,
    // then the stick moves.
    EXPECT_FLOAT_EQ(player.at(5).pad[1].x, -0.5f);
    EXPECT_FLOAT_EQ(player.at(5).pad[1].y, 1.0f);
    // Unlike keys, where a press right after a press reads as one hold, the controller's planned
    // release still happens here, followed by the new down.
    EXPECT_EQ(kinds(6), (Changes{{PadChange::Up, "A"}, {PadChange::Down, "A"}})) << "the press lets go before the hold";
    EXPECT_TRUE(player.at(7).pad.empty()) << "a hold stays down";
    EXPECT_EQ(kinds(9), (Changes{{PadChange::Up, "A"}}));
    EXPECT_EQ(kinds(12), (Changes{{PadChange::Disconnect, ""}}));
}

// Sorting moves the click on frame 1 ahead of both lines for frame 3 but must not swap those two:
// quit stays before hold because it was written first.
TEST(InputScriptPlayer, EventsForFrameKeepScriptOrder) {
    auto player = playerFor("3 quit\n1 click Play\n3 hold A\n");
    auto frame3 = player.eventsForFrame(3);
    ASSERT_EQ(frame3.size(), 2u);
    EXPECT_EQ(frame3[0].kind, InputEvent::Quit);
    EXPECT_EQ(frame3[1].kind, InputEvent::Hold);
    EXPECT_TRUE(player.eventsForFrame(2).empty());
}

}  // namespace
