#include "engine/platform/CommandLine.h"

#include <charconv>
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
           "                         FRAME click NAME | touch N | quit      ('#' starts a comment)\n"
           "  --report FILE        write a JSON report of the game's state to FILE at exit\n"
           "  --scene NAME         start play in room NAME, at its first spawn point\n"
           "  --content DIR        read rooms, templates, art and sound from DIR\n"
           "  --check-content      load every room and template, list each problem, and exit\n"
           "\n"
           "Exit status: 0 on a normal quit, 1 when the game could not run (or the content check\n"
           "found problems), 2 for bad arguments or a malformed input script.\n";
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine r;
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    auto fail = [&](std::string what) {
        r.error = std::move(what);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i], value;
        bool inlineValue = false;
        if (auto eq = a.find('='); a.substr(0, 2) == "--" && eq != std::string_view::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        auto takesValue = [&](std::string_view& out) {
            if (inlineValue) {
                out = value;
            } else {
                if (i + 1 >= args.size()) return false;
                out = args[++i];
            }
            return !out.empty();
        };
        auto flag = [&](bool& b) {
            if (inlineValue) return false;
            b = true;
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            if (!flag(r.options.help)) return fail(std::string(a) + " takes no value");
        } else if (a == "--headless") {
            if (!flag(r.options.headless)) return fail("--headless takes no value");
        } else if (a == "--check-content") {
            if (!flag(r.options.checkContent)) return fail("--check-content takes no value");
        } else if (a == "--content") {
            if (!takesValue(v)) return fail("--content needs a directory");
            r.options.contentDir = std::string(v);
        } else if (a == "--phone") {
            if (!flag(r.options.phone)) return fail("--phone takes no value");
        } else if (a == "--frames") {
            if (!takesValue(v)) return fail("--frames needs a number of frames");
            if (!number(v, r.options.frames) || r.options.frames < 1)
                return fail("--frames: '" + std::string(v) + "' is not a whole number of 1 or more");
        } else if (a == "--seed") {
            std::uint32_t s = 0;
            if (!takesValue(v)) return fail("--seed needs a number");
            if (!number(v, s)) return fail("--seed: '" + std::string(v) + "' is not a whole number from 0 to 4294967295");
            r.options.seed = s;
        } else if (a == "--data-dir") {
            if (!takesValue(v)) return fail("--data-dir needs a directory");
            r.options.dataDir = std::string(v);
        } else if (a == "--screenshot") {
            if (!takesValue(v)) return fail("--screenshot needs a file name");
            r.options.screenshot = std::string(v);
        } else if (a == "--input") {
            if (!takesValue(v)) return fail("--input needs a script file");
            r.options.inputScript = std::string(v);
        } else if (a == "--report") {
            if (!takesValue(v)) return fail("--report needs a file name");
            r.options.report = std::string(v);
        } else if (a == "--scene") {
            if (!takesValue(v)) return fail("--scene needs a scene name");
            if (!isSceneName(v)) return fail("--scene: '" + printableExcerpt(v) + "' is not a scene name such as \"Room 1\"");
            r.options.scene = std::string(v);
        } else {
            return fail("unknown argument '" + std::string(args[i]) + "'");
        }
    }
    return r;
}

}  // namespace engine
