/*
 * Turns a text script of timed input into per-frame changes, in two stages. Parsing checks each
 * line by itself and yields events sorted by frame, or throws a DataError naming the file and line
 * of the first bad one. InputScriptPlayer then walks the events once in its constructor, tracking
 * which keys are down, and stores the resulting changes by frame. Lookups afterwards alter
 * nothing, so frames may be asked for in any order and more than once.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <limits>
#include <set>
#include <system_error>

#include "engine/core/Errors.h"
#include "engine/core/Excerpt.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

// No '\n', since parseInputScript cuts lines there; '\r' is included so that files with CRLF line
// ends parse alike.
constexpr std::string_view Whitespace = " \t\r\v\f";

// The result is a view into the same text, empty when there is nothing but whitespace.
std::string_view trim(std::string_view s) {
    auto first = s.find_first_not_of(Whitespace);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(Whitespace);
    return s.substr(first, last - first + 1);
}

// Splits off the first word; `rest` is what follows, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    // Callers pass trimmed text, so the word comes out empty only when `s` is.
    auto end = s.find_first_of(Whitespace);
    if (end == std::string_view::npos) {
        rest = {};
        return s;
    }
    rest = trim(s.substr(end));
    return s.substr(0, end);
}

// Digits only: a sign or a fraction in a frame number is a typo worth reporting.
std::optional<long long> parseCount(std::string_view s) {
    // Twelve digits at most keep the sum below far inside long long, so it cannot overflow;
    // leading zeros count towards the twelve.
    if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    long long n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

// Appended, not "'" + std::string: GCC 12 at -O3 takes that for an overflow (a false positive).
std::string inQuotes(std::string_view s) {
    std::string quoted = "'";
    quoted += printableExcerpt(s);
    quoted += '\'';
    return quoted;
}

// Parses a single line. It keeps references to the file name and the validator, so it must not
// outlive them; the event it returns owns its strings and does not depend on the script text.
class LineParser {
public:
    LineParser(const std::string& file, int line, const KeyValidator& isKnownKey)
        : file_(file), line_(line), isKnownKey_(isKnownKey) {}

    InputEvent parse(std::string_view text) const {
        std::string_view rest;
        std::string_view frameText = firstWord(text, rest);
        auto frame = parseCount(frameText);
        if (!frame) fail("frame " + inQuotes(frameText) + " is not a non-negative integer");
        // Leaves room for the release a press schedules on the next frame.
        if (*frame >= std::numeric_limits<int>::max()) fail("frame " + inQuotes(frameText) + " is too large");
        if (rest.empty()) fail("missing command after frame " + std::string(frameText));

        // For "12 press Left", the frame is 12, the command "press" and args "Left".
        std::string_view args;
        std::string_view command = firstWord(rest, args);
        InputEvent event;
        event.frame = static_cast<int>(*frame);
        event.line = line_;
        if (command == "press" || command == "hold" || command == "release") {
            event.kind = command == "press" ? InputEvent::Press : command == "hold" ? InputEvent::Hold : InputEvent::Release;
            event.key = key(command, args);
        } else if (command == "click") {
            if (args.empty()) fail("'click' needs the name of a UI element");
            event.kind = InputEvent::Click;
            // The whole remainder is the name, so spaces inside it are kept.
            event.name = std::string(args);
        } else if (command == "touch") {
            if (args.empty()) fail("'touch' needs a finger count");
            auto n = parseCount(args);
            // parseCount accepts up to twelve digits, more than an int holds, hence the second
            // test before the cast.
            if (!n || *n > std::numeric_limits<int>::max()) fail("touch count " + inQuotes(args) + " is not a non-negative integer");
            event.kind = InputEvent::Touch;
            event.touches = static_cast<int>(*n);
        } else if (command == "point") {
            if (args.empty()) fail("'point' needs the name of a UI element");
            event.kind = InputEvent::Point;
            event.name = std::string(args);
        } else if (command == "pad") {
            event.kind = InputEvent::Pad;
            pad(args, event);
        } else if (command == "quit") {
            if (!args.empty()) fail("'quit' takes no arguments, got " + inQuotes(args));
            event.kind = InputEvent::Quit;
        } else {
            fail("unknown command " + inQuotes(command));
        }
        return event;
    }

private:
    std::string key(std::string_view command, std::string_view args) const {
        if (args.empty()) fail(inQuotes(command) + " needs a key name");
        std::string name(args);
        // A validator judges the whole remainder, so key names with spaces can pass. Without one,
        // a blank is taken as a sign of a stray second word.
        if (isKnownKey_) {
            if (!isKnownKey_(name)) fail("unknown key " + inQuotes(name));
        } else if (args.find_first_of(Whitespace) != std::string_view::npos) {
            fail(inQuotes(command) + " takes one key name, got " + inQuotes(args));
        }
        return name;
    }

    void pad(std::string_view args, InputEvent& event) const {
        std::string_view rest;
        // A bare "pad" gives an empty action, which ends in the unknown command error below.
        std::string_view action = firstWord(args, rest);
        if (action == "connect" || action == "disconnect") {
            if (!rest.empty()) fail("'pad " + std::string(action) + "' takes nothing more, got " + inQuotes(rest));
            event.pad = action == "connect" ? PadChange::Connect : PadChange::Disconnect;
        } else if (action == "press" || action == "hold" || action == "release") {
            if (std::find(std::begin(padButtons), std::end(padButtons), rest) == std::end(padButtons))
                fail("'pad " + std::string(action) + "' needs a controller button (A, B, X, Y, Start, Back, Up, Down, "
                     "Left, Right), got " + inQuotes(rest));
            // Press and hold both send Down; padPress is what makes the player add the Up one
            // frame later.
            event.pad = action == "release" ? PadChange::Up : PadChange::Down;
            event.padPress = action == "press";
            event.key = std::string(rest);
        } else if (action == "stick") {
            std::string_view yText;
            // "stick 0.5 -1" splits into "0.5" and "-1". A third number would stay in yText, where
            // its blank makes stickValue refuse it.
            std::string_view xText = firstWord(rest, yText);
            auto x = stickValue(xText), y = stickValue(yText);
            if (!x || !y) fail("'pad stick' needs two numbers from -1 to 1, got " + inQuotes(rest));
            event.pad = PadChange::Stick;
            event.stickX = *x;
            event.stickY = *y;
        } else {
            fail("unknown pad command " + inQuotes(action) + " (connect, disconnect, press, hold, release, stick)");
        }
    }

    static std::optional<float> stickValue(std::string_view s) {
        // The character filter keeps out forms that stof would take, such as "nan", "inf",
        // hexadecimal and exponents.
        if (s.empty() || s.size() > 16 || s.find_first_not_of("+-.0123456789") != std::string_view::npos) return std::nullopt;
        try {
            std::size_t used = 0;
            float v = std::stof(std::string(s), &used);
            // stof stops at the first character it cannot use: "1-2" reads as 1 with one character
            // used of three, so it is refused. Text like "-" makes it throw instead.
            if (used != s.size() || v < -1 || v > 1) return std::nullopt;
            return v;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Never returns, so code after a failed check can rely on the value being there.
    [[noreturn]] void fail(const std::string& what) const {
        throw DataError(file_ + ": line " + std::to_string(line_) + ": " + what);
    }

    const std::string& file_;
    int line_;
    const KeyValidator& isKnownKey_;
};

// Compares frames alone; the order within a frame is left to the stable sorts.
bool byFrame(const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; }

}  // namespace

// Built from the same constants the parser enforces, so the help follows them. The words about the
// last four rely on the order of padButtons.
std::string inputScriptNotes() {
    std::string buttons;
    for (std::string_view b : padButtons) buttons.append(buttons.empty() ? "" : " ").append(b);
    return "KEY is an SDL key name (Escape, Return, Left, W, Space); NAME may contain spaces; BUTTON is one of " +
           buttons + " (the last four the d-pad). At most " + std::to_string(MaxInputScriptBytes / (1u << 20)) +
           " MiB, lines of at most " + std::to_string(MaxInputScriptLine) + " characters.";
}

std::vector<InputEvent> parseInputScript(std::string_view text, const std::string& fileNameForErrors,
                                         const KeyValidator& isKnownKey) {
    std::vector<InputEvent> events;
    int lineNumber = 0;
    // Runs at least once, so empty text counts as one blank line and gives no events.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);

        // Measured before the comment is cut off, so a long comment counts too.
        if (line.size() > MaxInputScriptLine)
            throw DataError(fileNameForErrors + ": line " + std::to_string(lineNumber) + ": longer than " +
                            std::to_string(MaxInputScriptLine) + " characters: '" + printableExcerpt(line) + "'");
        // A '#' starts a comment anywhere in the line, so names cannot contain one.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        events.push_back(LineParser(fileNameForErrors, lineNumber, isKnownKey).parse(line));
    }
    // Stable, because order within a frame matters: hold then release of a key leaves it up,
    // release then hold leaves it down.
    std::stable_sort(events.begin(), events.end(), byFrame);
    return events;
}

std::vector<InputEvent> loadInputScript(const std::filesystem::path& path, const KeyValidator& isKnownKey) {
    // With an error code, a path that cannot be examined passes this test and the read below
    // reports the trouble.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw DataError(path.generic_string() + ": a folder, not an input script");
    std::string text;
    try {
        // Bounded, so that an endless source such as /dev/urandom is refused rather than read forever.
        text = readFileBounded(path, MaxInputScriptBytes);
    } catch (const std::system_error& e) {
        throw DataError(std::string(e.what()) + " (input script)");
    }
    return parseInputScript(text, path.generic_string(), isKnownKey);
}

InputScriptPlayer::InputScriptPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {
    // Callers may pass events in any order, but the walk below and the binary search in
    // eventsForFrame need them sorted.
    std::stable_sort(events_.begin(), events_.end(), byFrame);

    // The frames worth visiting, ascending and without duplicates: a press at 10 adds 10 and 11,
    // since its release falls on 11.
    std::set<int> frames;
    for (const InputEvent& e : events_) {
        frames.insert(e.frame);
        if (e.kind == InputEvent::Press || (e.kind == InputEvent::Pad && e.padPress)) frames.insert(e.frame + 1);
        if (e.kind == InputEvent::Pad) usesPad_ = true;
    }
    std::map<int, std::vector<std::string>> padReleases;  // buttons a pad press lets go of, by frame

    std::vector<std::string> held;              // in the order the keys went down
    std::map<std::string, int> releaseAt;       // keys a press will let go of
    auto isHeld = [&](const std::string& k) { return std::find(held.begin(), held.end(), k) != held.end(); };
    auto letGo = [&](const std::string& k) {
        held.erase(std::remove(held.begin(), held.end(), k), held.end());
        releaseAt.erase(k);
    };

    // Carries on from frame to frame; as each event's frame is in the set, none is passed over.
    auto next = events_.begin();
    for (int frame : frames) {
        // Keys are reported as the net change against this snapshot. Pressing A at 10 and again at
        // 11 gives down at 10, nothing at 11 and up at 12.
        const std::vector<std::string> before = held;
        FrameInput input;
        // Due releases go first, so a button pressed again on this frame gets Up and then Down;
        // pad changes are not netted as keys are.
        if (auto due = padReleases.find(frame); due != padReleases.end())
            for (auto& b : due->second) input.pad.push_back({PadChange::Up, b});
        for (auto it = releaseAt.begin(); it != releaseAt.end();) {
            if (it->second == frame) {
                // Copied, and the iterator moved on, before letGo erases this entry.
                std::string k = it->first;
                ++it;
                letGo(k);
            } else {
                ++it;
            }
        }
        for (; next != events_.end() && next->frame == frame; ++next) {
            const InputEvent& e = *next;
            switch (e.kind) {
            case InputEvent::Press:
            case InputEvent::Hold:
                if (!isHeld(e.key)) held.push_back(e.key);
                // The latest command decides: a press on a held key schedules its release, while a
                // hold cancels one still pending.
                if (e.kind == InputEvent::Press)
                    releaseAt[e.key] = frame + 1;
                else
                    releaseAt.erase(e.key);
                break;
            case InputEvent::Release: letGo(e.key); break;
            case InputEvent::Click: input.clicks.push_back(e.name); break;
            // The last count given for a frame wins.
            case InputEvent::Touch: input.touches = e.touches; break;
            case InputEvent::Quit: input.quit = true; break;
            case InputEvent::Point: input.points.push_back(e.name); break;
            case InputEvent::Pad:
                input.pad.push_back({e.pad, e.key, e.stickX, e.stickY});
                if (e.padPress) padReleases[frame + 1].push_back(e.key);
                break;
            }
        }
        for (const std::string& k : before)
            if (!isHeld(k)) input.up.push_back(k);
        for (const std::string& k : held)
            if (std::find(before.begin(), before.end(), k) == before.end()) input.down.push_back(k);
        // Frames whose changes cancel out are not stored; at() answers them with a default
        // FrameInput.
        if (!input.empty()) frames_.emplace(frame, std::move(input));
    }
}

std::vector<InputEvent> InputScriptPlayer::eventsForFrame(int frame) const {
    InputEvent probe;
    probe.frame = frame;
    // Only the probe's frame is compared, so the range is that frame's events in script order.
    auto [first, last] = std::equal_range(events_.begin(), events_.end(), probe, byFrame);
    return {first, last};
}

InputScriptPlayer::FrameInput InputScriptPlayer::at(int frame) const {
    auto it = frames_.find(frame);
    return it == frames_.end() ? FrameInput{} : it->second;
}

}  // namespace engine
