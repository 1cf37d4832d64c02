#pragma once
// Runs the real game binary for end-to-end tests and collects what it said.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

struct Run {
    int exit = -1;
    std::string out, err;
};

// A scratch folder of its own for each test process.
inline std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("deepcave-e2e-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The shipped content at `at`, with rooms of its own to change: every other part linked.
inline std::filesystem::path shippedContentWithOwnRooms(const std::filesystem::path& at) {
    namespace fs = std::filesystem;
    fs::create_directories(at);
    for (const auto& e : fs::directory_iterator(DEEPCAVE_CONTENT_DIR))
        if (e.path().filename() != "rooms") fs::create_symlink(e.path(), at / e.path().filename());
    fs::copy(fs::path(DEEPCAVE_CONTENT_DIR) / "rooms", at / "rooms");
    return at;
}

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `env` is prefixed to the command line as it is ("env -u DISPLAY").
inline Run runBinary(const std::string& binary, const std::vector<std::string>& args, const std::string& env = "") {
    auto dir = scratch("run");
    std::string cmd = env + (env.empty() ? "" : " ") + quoted(binary);
    for (auto& a : args) cmd += " " + quoted(a);
    cmd += " >" + quoted((dir / "out").string()) + " 2>" + quoted((dir / "err").string()) + " </dev/null";
    int rc = std::system(cmd.c_str());
    Run r;
    r.exit = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = readFile(dir / "out");
    r.err = readFile(dir / "err");
    return r;
}

inline Run runGame(const std::vector<std::string>& args, const std::string& env = "") {
    return runBinary(DEEPCAVE_GAME_BINARY, args, env);
}

}  // namespace e2e
