/*
 * Assembles the manual page as one string, mixing fixed roff text with entries generated from the
 * option and input script tables. Table text passes through roffText, directly or through the
 * helpers for bold, italic, command syntax and sentences, while the fixed parts are already
 * written as roff with their escapes in place. Each piece added to the page ends in a newline,
 * because roff knows a request such as .TP only at the start of a line.
 */
#include "engine/platform/ManPage.h"

#include <cctype>

#include "engine/input/InputScript.h"
#include "engine/platform/CommandLine.h"

namespace engine {

// Works one character at a time, adding the zero-width \& before a control character that opens a
// line. For example, .a-b\c becomes \&.a\-b\ec.
std::string roffText(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        // Set after the test above, so a newline affects the character that follows it.
        lineStart = c == '\n';
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

namespace {
// The closing \fR selects roman rather than the previous font, so these two helpers cannot be
// nested.
std::string bold(std::string_view s) { return "\\fB" + roffText(s) + "\\fR"; }
std::string italic(std::string_view s) { return "\\fI" + roffText(s) + "\\fR"; }

// "FRAME pad press BUTTON": the words in capitals are placeholders, in italics; the rest is typed.
std::string commandSyntax(std::string_view syntax) {
    std::string out;
    std::size_t start = 0;
    // The last word sets end to the size, so start becomes size + 1 and the loop stops. An empty
    // syntax still makes one pass, with an empty word.
    while (start <= syntax.size()) {
        std::size_t end = syntax.find(' ', start);
        if (end == std::string_view::npos) end = syntax.size();
        std::string_view word = syntax.substr(start, end - start);
        // Only the first letter decides, so "FRAME pad" becomes \fIFRAME\fR \fBpad\fR. The cast is
        // needed because isupper is undefined for negative char values.
        const bool placeholder = !word.empty() && std::isupper(static_cast<unsigned char>(word[0]));
        out.append(out.empty() ? "" : " ").append(placeholder ? italic(word) : bold(word));
        start = end + 1;
    }
    return out;
}

// Turns a table's help text into a sentence: "show help" becomes "Show help.", a final full stop
// is not doubled and empty text stays empty. Escaping comes first, so when the text opens with an
// escape, out[0] is a backslash and toupper leaves it alone.
std::string sentence(std::string_view s) {
    std::string out = roffText(s);
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out + (out.empty() || out.back() == '.' ? "" : ".");
}
}  // namespace

std::string manPage(std::string_view version) {
    std::string page = ".TH DEEPCAVE 6 \"\" \"Deepcave " + roffText(version) + "\" \"Games\"\n";
    page += ".SH NAME\n"
            "deepcave \\- top\\-down action\\-adventure in a chain of cave rooms\n"
            ".SH SYNOPSIS\n"
            ".B deepcave\n"
            ".RI [ options ]\n"
            ".SH DESCRIPTION\n"
            "Walk a chain of cave rooms joined by doors, fight with a sword swing and a dodge roll, "
            "break rocks and statues, pick up hearts, and touch checkpoint statues that save the game.\n"
            "Every room you leave is remembered and rebuilt as you left it.\n"
            ".PP\n"
            "Keyboard: the arrow keys or W, A, S, D move, J attacks, K or Space rolls, Escape pauses.\n"
            "A controller works as soon as it is plugged in: the d\\-pad or left stick moves, X attacks, A rolls, "
            "Start pauses.\n"
            ".PP\n"
            "The game needs no options; they are for tests, benchmarks and debugging.\n"
            ".SH OPTIONS\n";
    // .TP takes the next line as the tag and what follows as its indented body, so name, value and
    // alias must share one line. A name --x with value N and alias -y gives \fB\-\-x\fR \fIN\fR,
    // \fB\-y\fR.
    for (const OptionDoc& o : documentedOptions()) {
        page += ".TP\n" + bold(o.name);
        if (!o.value.empty()) page.append(" ").append(italic(o.value));
        if (!o.alias.empty()) page += ", " + bold(o.alias);
        page.append("\n").append(sentence(o.help)).append("\n");
        // Unlike the help text, the detail is only escaped: it keeps its own capitals and
        // punctuation.
        if (!o.detail.empty()) page += roffText(o.detail) + "\n";
    }
    page += ".SH INPUT SCRIPTS\n"
            "The file given to \\fB\\-\\-input\\fR holds one command a line; \\fIFRAME\\fR counts from 0, "
            "\\fB#\\fR starts a comment and blank lines are ignored.\n";
    for (const InputScriptCommand& c : inputScriptCommands)
        page.append(".TP\n").append(commandSyntax(c.syntax)).append("\n").append(sentence(c.help)).append("\n");
    page += ".PP\n" + roffText(inputScriptNotes()) + "\n";
    page += ".SH FILES\n"
            ".TP\n"
            ".I /usr/share/games/deepcave\n"
            "The rooms, templates, art and sound; the game reads them from \\fI../share/games/deepcave\\fR "
            "or \\fI../share/deepcave\\fR beside its own folder.\n"
            ".TP\n"
            ".I \"~/.local/share/Deepcave studio/Deepcave/\"\n"
            "The save file and settings, which installing or removing the game never touches.\n"
            ".TP\n"
            ".I /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
            "The font of every label, when the content folder has none of its own.\n"
            ".SH ENVIRONMENT\n"
            ".TP\n"
            ".B SDL_RENDER_DRIVER\n"
            "Names the renderer SDL is to use; without it a software OpenGL driver is replaced by SDL's "
            "software renderer.\n"
            ".SH EXIT STATUS\n"
            "0 after a normal quit, 1 when the game cannot run or the content check found problems, "
            "2 for a bad argument or a malformed input script.\n";
    return page;
}

}  // namespace engine
