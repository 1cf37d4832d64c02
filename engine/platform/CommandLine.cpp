/*
 * Turns the program's arguments into RunOptions and writes the usage text, both from a single
 * table of options. Parsing splits an argument into a name and perhaps a value, finds the name in
 * the table, settles the value and hands it to the entry's setter. An error travels back as a
 * string, where empty means success, and the first one ends the parse. The usage text walks the
 * same table through documentedOptions and adds the commands and notes of the input script.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>
#include <functional>
#include <optional>
#include <limits>
#include <vector>

#include "engine/core/ContentName.h"
#include "engine/core/Excerpt.h"
#include "engine/input/InputScript.h"

namespace engine {

namespace {
// Succeeds when the whole text is one number that fits N. from_chars stops at the first character
// it cannot use, so "12x" reads 12 without an error and only the comparison of the end pointer
// refuses it. Leading spaces and a plus sign are refused too.
template <class N>
bool number(std::string_view text, N& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

namespace {
// One option: a flag when `needs` is empty, else it takes a value and `needs` says what is missing
// without one. `set` stores the value and returns an error, or "" when the value is good. The
// table also documents the option (OptionDoc), so --help and the manual page list what is parsed.
struct Option {
    OptionDoc doc;
    std::string_view needs;
    std::function<std::string(RunOptions&, std::string_view)> set;
};

// Takes any text and does not look at the disk. It returns the empty error so that a setter can be
// this one call.
std::string setPath(std::filesystem::path& to, std::string_view v) {
    to = std::string(v);
    return "";
}

const std::vector<Option>& options() {
    // Built on the first call and kept until exit, which keeps the pointers from findOption valid.
    static const std::vector<Option> table = {
        {{"--help", "", "list the options and the input script commands and exit", "", "-h"}, "",
         [](RunOptions& o, std::string_view) { o.help = true; return std::string(); }},
        {{"--headless", "", "no window and no sound; frame time fixed at 1/60 s",
          "The same frame loop as with a window, for tests and scripted runs.", ""},
         "", [](RunOptions& o, std::string_view) { o.headless = true; return std::string(); }},
        {{"--frames", "N", "quit after N frames", "", ""}, "a number of frames",
         [](RunOptions& o, std::string_view v) {
             // A negative count does parse, as frames is an int, so the lower bound is a test of
             // its own.
             if (!number(v, o.frames) || o.frames < 1)
                 return "--frames: '" + std::string(v) + "' is not a whole number of 1 or more";
             return std::string();
         }},
        {{"--seed", "N", "seed the random numbers (0 to 4294967295)", "", ""}, "a number",
         [](RunOptions& o, std::string_view v) {
             // Parsed into a plain integer first, so the optional seed stays unset on a bad value.
             // The unsigned type sets the range: "-1" and "4294967296" both fail to parse.
             std::uint32_t s = 0;
             if (!number(v, s)) return "--seed: '" + std::string(v) + "' is not a whole number from 0 to 4294967295";
             o.seed = s;
             return std::string();
         }},
        {{"--data-dir", "DIR", "keep the save file in DIR (created when missing)",
          "Without it the save is kept in the platform's preferences folder.", ""},
         "a directory", [](RunOptions& o, std::string_view v) { return setPath(o.dataDir, v); }},
        {{"--phone", "", "behave as on a phone: touch controls, the mouse a finger", "", ""}, "",
         [](RunOptions& o, std::string_view) { o.phone = true; return std::string(); }},
        {{"--screenshot", "FILE", "write the last frame to FILE as PNG (works headless)",
          "A failed write is exit status 1 and leaves no file; a device or pipe such as /dev/stdout is "
          "written to, never replaced.", ""},
         "a file name", [](RunOptions& o, std::string_view v) { return setPath(o.screenshot, v); }},
        {{"--input", "FILE", "play the scripted input in FILE (commands below)", "", ""},
         "a script file", [](RunOptions& o, std::string_view v) { return setPath(o.inputScript, v); }},
        {{"--report", "FILE", "write a JSON report of the game's state to FILE at exit",
          "It holds the frame, scene, game state, player, rooms, objects, the selected control and each control's value, "
          "the display settings.", ""},
         "a file name", [](RunOptions& o, std::string_view v) { return setPath(o.report, v); }},
        {{"--scene", "NAME", "start play in room NAME, at its first spawn point",
          "A scene name such as \"Room 3\", never a path; the game starts as a loaded game would.", ""},
         "a scene name",
         [](RunOptions& o, std::string_view v) {
             if (!isSceneName(v)) return "--scene: '" + printableExcerpt(v) + "' is not a scene name such as \"Room 1\"";
             o.scene = std::string(v);
             return std::string();
         }},
        {{"--content", "DIR", "read rooms, templates, art and sound from DIR",
          "It takes the place of the installed content (or, in a build folder, the source tree's).", ""},
         "a directory", [](RunOptions& o, std::string_view v) { return setPath(o.contentDir, v); }},
        {{"--check-content", "", "load every room and template, list each problem, exit",
          "Each problem on its own line on standard error, naming file, object and field; exit status 1 "
          "on any, else one summary line and 0.", ""},
         "", [](RunOptions& o, std::string_view) { o.checkContent = true; return std::string(); }},
    };
    return table;
}

// Matches the full name or alias; abbreviations are not accepted. Without the test for an empty
// alias, an empty argument would match the first entry that has none, --headless.
const Option* findOption(std::string_view name) {
    for (auto& o : options())
        if (o.doc.name == name || (!o.doc.alias.empty() && o.doc.alias == name)) return &o;
    return nullptr;
}

// "--name=value" carries its value; "--name" may take the next argument.
struct Argument {
    // Both views point into the argument text, which must outlive them.
    std::string_view name;
    std::optional<std::string_view> inlineValue;
};

// Cuts at the first '=', so "--report=a=b" gives the value "a=b". An argument without two leading
// dashes stays whole: "-h=1" is looked up as it stands and not found.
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
        // The next argument is taken even if it starts with a dash, so "--frames -5" gets the
        // setter's message about the number. Advancing `i` keeps the caller from reading the value
        // as an option.
        if (a.inlineValue) value = *a.inlineValue;
        else if (i + 1 < args.size()) value = args[++i];
        // Catches both a missing next argument and an empty value as in "--report=", so setters
        // that need a value never get an empty one.
        if (value.empty()) return std::string(a.name) + " needs " + std::string(option.needs);
    }
    return option.set(options, value);
}
}  // namespace

namespace {
// `text` broken at spaces into lines of at most `width` characters, each after `indent`.
std::string wrapped(std::string_view text, std::string_view indent, std::size_t width) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        // The width includes the indent and the joining space: with an indent of 2, a line of 70
        // and a word of 6, the sum is 79 and still fits 79. A word too long for any line is left
        // unbroken on its own.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
            out += std::string(indent) + line + "\n";
            line.clear();
        }
        line.append(line.empty() ? "" : " ").append(word);
        start = end + 1;
    }
    if (!line.empty()) out += std::string(indent) + line + "\n";
    return out;
}
}  // namespace

std::vector<OptionDoc> documentedOptions() {
    std::vector<OptionDoc> docs;
    for (auto& o : options()) docs.push_back(o.doc);
    return docs;
}

std::string usage(std::string_view program) {
    std::string p(program.empty() ? "game" : program);
    std::string text = "usage: " + p + " [options]\n"
                       "Deepcave. Run without options to play.\n"
                       "\n";
    // Pads the left part to `width`: "  --frames N" has 12 characters and gets 11 spaces to reach
    // 23. A left part that is too long still gets one space.
    auto column = [&text](std::string_view left, std::string_view right, std::size_t width) {
        text += left;
        text += std::string(left.size() < width ? width - left.size() : 1, ' ');
        text += right;
        text += '\n';
    };
    for (const OptionDoc& o : documentedOptions())
        column(std::string("  ").append(o.name).append(o.value.empty() ? "" : " ").append(o.value), o.help, 23);
    text += "\nInput script commands (FRAME counts from 0; '#' starts a comment):\n";
    for (const InputScriptCommand& c : inputScriptCommands) column("  " + std::string(c.syntax), c.help, 29);
    text += wrapped(inputScriptNotes(), "  ", 79);
    text += "\n";
    text += wrapped("Exit status: 0 on a normal quit, 1 when the game could not run (or the content check found "
                    "problems), 2 for bad arguments or a malformed input script.", "", 79);
    return text;
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine r;
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Counted by index because readOption may move `i` past a value. A repeated option overwrites
    // the earlier one, and after an error the options read before it stay set.
    for (std::size_t i = 0; i < args.size() && r.ok(); ++i) {
        const Argument a = splitArgument(args[i]);
        if (const Option* option = findOption(a.name)) r.error = readOption(*option, a, args, i, r.options);
        else r.error = "unknown argument '" + std::string(args[i]) + "'";
    }
    return r;
}

}  // namespace engine
