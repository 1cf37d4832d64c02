#include "engine/platform/CommandLine.h"

#include <charconv>
#include <functional>
#include <optional>
#include <limits>
#include <vector>

#include "engine/core/ContentName.h"
#include "engine/core/Excerpt.h"

namespace engine {

namespace {
template <class N>
bool number(std::string_view text, N& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string usage(std::string_view program) {
    std::string p(program.empty() ? "game" : program);
    return "usage: " + p + " [options]\n"
           "Deepcave. Run without options to play.\n"
           "\n"
           "  --help               show this list and exit\n"
           "  --headless           no window and no sound; frame time fixed at 1/60 s\n"
           "  --frames N           quit after N frames\n"
           "  --seed N             seed the random numbers (0 to 4294967295)\n"
           "  --data-dir DIR       keep the save file in DIR (created when missing)\n"
           "  --phone              behave as on a phone: touch controls, the mouse is a finger\n"
           "  --screenshot FILE    write the last frame to FILE as PNG (works headless)\n"
           "  --input FILE         play scripted input from FILE, one command a line:\n"
           "                         FRAME press KEY | hold KEY | release KEY\n"
           "                         FRAME click NAME | point NAME | touch N | quit\n"
           "                         FRAME pad connect | pad press BUTTON | pad stick X Y | ...\n"
           "                         ('#' starts a comment; the README lists every command)\n"
           "  --report FILE        write a JSON report of the game's state to FILE at exit\n"
           "  --scene NAME         start play in room NAME, at its first spawn point\n"
           "  --content DIR        read rooms, templates, art and sound from DIR\n"
           "  --check-content      load every room and template, list each problem, and exit\n"
           "\n"
           "Exit status: 0 on a normal quit, 1 when the game could not run (or the content check\n"
           "found problems), 2 for bad arguments or a malformed input script.\n";
}

namespace {
// One option: a flag when `needs` is empty, else it takes a value and `needs` says what is missing
// without one. `set` stores the value and returns an error, or "" when the value is good.
struct Option {
    std::string_view name;
    std::string_view needs;
    std::function<std::string(RunOptions&, std::string_view)> set;
};

std::string setPath(std::filesystem::path& to, std::string_view v) {
    to = std::string(v);
    return "";
}

const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {"--help", "", [](RunOptions& o, std::string_view) { o.help = true; return std::string(); }},
        {"-h", "", [](RunOptions& o, std::string_view) { o.help = true; return std::string(); }},
        {"--headless", "", [](RunOptions& o, std::string_view) { o.headless = true; return std::string(); }},
        {"--check-content", "", [](RunOptions& o, std::string_view) { o.checkContent = true; return std::string(); }},
        {"--phone", "", [](RunOptions& o, std::string_view) { o.phone = true; return std::string(); }},
        {"--content", "a directory", [](RunOptions& o, std::string_view v) { return setPath(o.contentDir, v); }},
        {"--frames", "a number of frames",
         [](RunOptions& o, std::string_view v) {
             if (!number(v, o.frames) || o.frames < 1)
                 return "--frames: '" + std::string(v) + "' is not a whole number of 1 or more";
             return std::string();
         }},
        {"--seed", "a number",
         [](RunOptions& o, std::string_view v) {
             std::uint32_t s = 0;
             if (!number(v, s)) return "--seed: '" + std::string(v) + "' is not a whole number from 0 to 4294967295";
             o.seed = s;
             return std::string();
         }},
        {"--data-dir", "a directory", [](RunOptions& o, std::string_view v) { return setPath(o.dataDir, v); }},
        {"--screenshot", "a file name", [](RunOptions& o, std::string_view v) { return setPath(o.screenshot, v); }},
        {"--input", "a script file", [](RunOptions& o, std::string_view v) { return setPath(o.inputScript, v); }},
        {"--report", "a file name", [](RunOptions& o, std::string_view v) { return setPath(o.report, v); }},
        {"--scene", "a scene name",
         [](RunOptions& o, std::string_view v) {
             if (!isSceneName(v)) return "--scene: '" + printableExcerpt(v) + "' is not a scene name such as \"Room 1\"";
             o.scene = std::string(v);
             return std::string();
         }},
    };
    return table;
}

const Option* findOption(std::string_view name) {
    for (auto& o : options())
        if (o.name == name) return &o;
    return nullptr;
}

// "--name=value" carries its value; "--name" may take the next argument.
struct Argument {
    std::string_view name;
    std::optional<std::string_view> inlineValue;
};

Argument splitArgument(std::string_view a) {
    if (auto eq = a.find('='); a.substr(0, 2) == "--" && eq != std::string_view::npos)
        return {a.substr(0, eq), a.substr(eq + 1)};
    return {a, std::nullopt};
}
}  // namespace

namespace {
// Reads one option's value (the inline one, or the next argument) and stores it; returns the error.
std::string readOption(const Option& option, const Argument& a, const std::vector<std::string_view>& args,
                       std::size_t& i, RunOptions& options) {
    std::string_view value;
    if (option.needs.empty()) {
        if (a.inlineValue) return std::string(a.name) + " takes no value";
    } else {
        if (a.inlineValue) value = *a.inlineValue;
        else if (i + 1 < args.size()) value = args[++i];
        if (value.empty()) return std::string(a.name) + " needs " + std::string(option.needs);
    }
    return option.set(options, value);
}
}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine r;
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    for (std::size_t i = 0; i < args.size() && r.ok(); ++i) {
        const Argument a = splitArgument(args[i]);
        if (const Option* option = findOption(a.name)) r.error = readOption(*option, a, args, i, r.options);
        else r.error = "unknown argument '" + std::string(args[i]) + "'";
    }
    return r;
}

}  // namespace engine
