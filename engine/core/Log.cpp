/*
 * Sends each line to the innermost live LogCapture, or to stdout or stderr when there is none.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
LogCapture* activeCapture = nullptr;
}

void log(std::string_view line) {
    if (activeCapture) {
        activeCapture->lines_.emplace_back(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // stdout may be buffered; flushing makes the line visible at once.
    std::fflush(stdout);
}

void logError(std::string_view line) {
    if (activeCapture) {
        activeCapture->errors_.emplace_back(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

// Captures link into a stack through previous_, so they must end in reverse order of creation.
LogCapture::LogCapture() : previous_(activeCapture) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = previous_; }

int LogCapture::count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
