#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Headless end-to-end runs replay a text script of input, one command per line (the table below,
// which --help and the manual page print); '#' starts a comment, blank lines are ignored. A
// controller is plugged in as the platform's virtual controller, so that its input takes the same
// way as a real one's.
struct InputScriptCommand {
    std::string_view syntax;
    std::string_view help;
};
inline constexpr InputScriptCommand inputScriptCommands[] = {
    {"FRAME press KEY", "KEY down in FRAME, up in FRAME + 1"},
    {"FRAME hold KEY", "KEY down from FRAME on"},
    {"FRAME release KEY", "KEY up"},
    {"FRAME click NAME", "click the first active UI element called NAME"},
    {"FRAME point NAME", "move the mouse, no button down, over that element"},
    {"FRAME touch N", "N fingers down from FRAME on"},
    {"FRAME quit", "end the run"},
    {"FRAME pad connect", "plug in a controller (before its first press)"},
    {"FRAME pad disconnect", "unplug it"},
    {"FRAME pad press BUTTON", "BUTTON down in FRAME, up in FRAME + 1"},
    {"FRAME pad hold BUTTON", "BUTTON down from FRAME on"},
    {"FRAME pad release BUTTON", "BUTTON up"},
    {"FRAME pad stick X Y", "the left stick, each axis -1 to 1, y up"},
};
// What the words in capitals stand for, one sentence for --help and the manual page.
std::string inputScriptNotes();

// The controller buttons a script can use, by the names it uses.
inline constexpr std::string_view padButtons[] = {"A", "B", "X", "Y", "Start", "Back", "Up", "Down", "Left", "Right"};

struct PadChange {
    enum Kind { Connect, Disconnect, Down, Up, Stick };
    Kind kind = Connect;
    std::string button;  // Down, Up
    float x = 0, y = 0;  // Stick
};

struct InputEvent {
    enum Kind { Press, Hold, Release, Click, Touch, Quit, Point, Pad };
    int frame = 0;
    Kind kind = Press;
    std::string key;   // Press, Hold, Release; the button of a Pad press, hold or release
    std::string name;  // Click, Point
    int touches = 0;   // Touch
    // Pad: Connect, Disconnect, Stick, or Down for press and hold, Up for release.
    PadChange::Kind pad = PadChange::Connect;
    bool padPress = false;  // a Pad press: Down now, Up on the next frame
    float stickX = 0, stickY = 0;
    int line = 0;      // 1-based, for messages from the runner
};

// Decides whether a key name means something to the platform layer; the runner passes one backed
// by SDL so this parser stays free of it. Without one, any single word is taken as a key, and with
// one the key is the rest of the line so names like "Left Shift" work.
using KeyValidator = std::function<bool(const std::string&)>;

// A script is a file of at most this many bytes and lines of at most this many characters: real
// scripts are a few hundred lines of a few words.
inline constexpr std::size_t MaxInputScriptBytes = 1u << 20;
inline constexpr std::size_t MaxInputScriptLine = 256;

// All or nothing: the first malformed line throws DataError ("file: line 3: unknown command
// 'jump'"). Events come back sorted by frame, lines of the same frame in file order.
std::vector<InputEvent> parseInputScript(std::string_view text, const std::string& fileNameForErrors,
                                         const KeyValidator& isKnownKey = {});
std::vector<InputEvent> loadInputScript(const std::filesystem::path& path, const KeyValidator& isKnownKey = {});

// Turns the script into what changes at each frame. Keys are tracked as held or not, so `down`
// and `up` are real transitions: a key never goes down twice without an up in between, and two
// presses of one key on consecutive frames read as one key held for two frames.
class InputScriptPlayer {
public:
    struct FrameInput {
        std::vector<std::string> down;  // in script order
        std::vector<std::string> up;
        std::vector<std::string> clicks;
        std::optional<int> touches;  // set only on frames with a touch command; the count then stays
        std::vector<std::string> points;
        std::vector<PadChange> pad;  // in script order, a press's release first
        bool quit = false;
        bool empty() const {
            return down.empty() && up.empty() && clicks.empty() && !touches && points.empty() && pad.empty() && !quit;
        }
    };

    explicit InputScriptPlayer(std::vector<InputEvent> events);

    std::vector<InputEvent> eventsForFrame(int frame) const;
    FrameInput at(int frame) const;
    // Last frame on which anything happens (including the release after a press); -1 if none.
    int lastFrame() const { return frames_.empty() ? -1 : frames_.rbegin()->first; }
    bool usesPad() const { return usesPad_; }

private:
    std::vector<InputEvent> events_;
    std::map<int, FrameInput> frames_;
    bool usesPad_ = false;
};

}  // namespace engine
