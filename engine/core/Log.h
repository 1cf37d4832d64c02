#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's log: one plain line per message, no level, no prefix. Goes to stdout unless a
// test has captured it.
void log(std::string_view line);

// Engine diagnostics (caught errors, bad data): one line on stderr, also capturable.
void logError(std::string_view line);

// Redirects log lines while alive; nests, restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& errors() const { return errors_; }
    int count(std::string_view line) const;
    void clear() { lines_.clear(); errors_.clear(); }

private:
    friend void log(std::string_view);
    friend void logError(std::string_view);
    std::vector<std::string> lines_, errors_;
    LogCapture* previous_;
};

}  // namespace engine
