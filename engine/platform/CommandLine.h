#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game was started with. The game needs none of it; tests and benchmarks use it all.
struct RunOptions {
    bool help = false;
    bool headless = false;      // no window, no audio device; frame time fixed at 1/60 s
    int frames = -1;            // quit after this many frames; -1: when the player quits
    std::optional<std::uint32_t> seed;
    std::filesystem::path dataDir;     // empty: the platform's preferences folder
    bool phone = false;         // report the platform as a phone; the mouse acts as a finger
    std::filesystem::path screenshot;  // PNG of the last frame
    std::filesystem::path inputScript;
    std::filesystem::path report;      // JSON written at exit
    std::string scene;          // first scene; empty: the game's own
    std::filesystem::path contentDir;  // empty: found beside the executable (ContentFolder.h)
    bool checkContent = false;  // load every room and template, report problems, exit
};

struct ParsedCommandLine {
    RunOptions options;
    std::string error;  // empty when the arguments were all understood
    bool ok() const { return error.empty(); }
};

// One option as --help and the manual page describe it: `value` names its argument ("" for a
// flag), `help` fits the usage's one line, `detail` (may be empty) says more in the manual page.
// `alias` is a second spelling (for --help, "-h").
struct OptionDoc {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    std::string_view detail;
    std::string_view alias;
};

// Every option the parser accepts, in the order --help lists them.
std::vector<OptionDoc> documentedOptions();

// Accepts "--frames 120" and "--frames=120". Anything unknown, a missing value or a bad number is
// an error naming the argument.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);
std::string usage(std::string_view program = "game");

}  // namespace engine
