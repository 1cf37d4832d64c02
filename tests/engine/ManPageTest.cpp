// The manual page and --help are written from the parser's own tables; these check that what
// they list is what the game accepts, and that the page is roff a formatter reads without warnings.
#include "engine/platform/ManPage.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/InputScript.h"
#include "engine/platform/CommandLine.h"

using namespace engine;

namespace {

// A value each placeholder of an option or a script command can take.
std::string sample(std::string_view placeholder) {
    if (placeholder == "N") return "3";
    if (placeholder == "NAME") return "Room 2";
    if (placeholder == "FRAME") return "12";
    if (placeholder == "KEY") return "Space";
    if (placeholder == "BUTTON") return "Start";
    if (placeholder == "X" || placeholder == "Y") return "-0.5";
    return "some/file";  // FILE, DIR
}

std::string instantiated(std::string_view syntax) {
    std::string out;
    std::size_t start = 0;
    while (start <= syntax.size()) {
        std::size_t end = std::min(syntax.find(' ', start), syntax.size());
        std::string_view word = syntax.substr(start, end - start);
        out += (out.empty() ? "" : " ") + (std::isupper(static_cast<unsigned char>(word[0])) ? sample(word) : std::string(word));
        start = end + 1;
    }
    return out;
}

TEST(ManPage, ListsEveryOptionTheParserAcceptsAndTheUsageToo) {
    const std::string page = manPage("9.8.7"), help = usage("deepcave");
    const auto docs = documentedOptions();
    ASSERT_GE(docs.size(), 12u);
    for (const OptionDoc& o : docs) {
        SCOPED_TRACE(std::string(o.name));
        // Documented means accepted: the option parses with a value of the kind it names.
        std::vector<std::string> args = {"deepcave", std::string(o.name)};
        if (!o.value.empty()) args.push_back(sample(o.value));
        std::vector<const char*> argv;
        for (auto& a : args) argv.push_back(a.c_str());
        auto parsed = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(parsed.ok()) << parsed.error;

        EXPECT_NE(page.find(".TP\n\\fB" + roffText(o.name) + "\\fR"), std::string::npos);
        if (!o.value.empty()) {
            EXPECT_NE(page.find("\\fB" + roffText(o.name) + "\\fR \\fI" + std::string(o.value)), std::string::npos);
        }
        if (!o.alias.empty()) {
            EXPECT_NE(page.find("\\fB" + roffText(o.alias) + "\\fR"), std::string::npos);
        }
        EXPECT_NE(help.find("  " + std::string(o.name) + (o.value.empty() ? " " : " " + std::string(o.value))), std::string::npos);
    }
    EXPECT_NE(page.find("Deepcave 9.8.7"), std::string::npos);
    // A name the table does not have is refused, so the list above is all there is.
    const char* unknown[] = {"deepcave", "--man"};
    EXPECT_FALSE(parseCommandLine(2, unknown).ok());
}

TEST(ManPage, ListsEveryInputScriptCommandEachOfWhichParses) {
    const std::string page = manPage("1"), help = usage("deepcave");
    std::string script;
    for (const InputScriptCommand& c : inputScriptCommands) {
        SCOPED_TRACE(std::string(c.syntax));
        script += instantiated(c.syntax) + "\n";
        EXPECT_NE(help.find(std::string(c.syntax)), std::string::npos);
        // "FRAME pad press BUTTON" in the page: placeholders in italics, typed words in bold.
        EXPECT_NE(page.find("\\fIFRAME\\fR \\fB" + std::string(c.syntax.substr(6, c.syntax.find(' ', 6) - 6))),
                  std::string::npos);
    }
    EXPECT_EQ(parseInputScript(script, "from-the-table").size(), std::size(inputScriptCommands));
    for (std::string_view b : padButtons) EXPECT_NE(page.find(" " + std::string(b)), std::string::npos) << b;
}

TEST(ManPage, RoffTextIsReadLiterally) {
    struct Case { std::string_view text, roff; };
    const Case cases[] = {
        {"--content DIR", "\\-\\-content DIR"},
        {"a\\b", "a\\eb"},
        {".hidden and 'quoted'", "\\&.hidden and 'quoted'"},
        {"one\n'two\n.three", "one\n\\&'two\n\\&.three"},
        {"1/60 s. Fine.", "1/60 s. Fine."},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(roffText(c.text), c.roff) << c.text;
}

// What a formatter says about the page is what `man` and lintian say about it.
TEST(ManPage, FormatsWithoutAWarning) {
    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "no groff";
    const auto file = std::filesystem::temp_directory_path() / ("deepcave-" + std::to_string(getpid()) + ".6");
    std::ofstream(file) << manPage("0.1.0");
    const std::string command = "LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z " + file.string() + " 2>&1";
    std::string said;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) said += buffer;
        pclose(p);
    }
    std::filesystem::remove(file);
    EXPECT_EQ(said, "");
}

}  // namespace
