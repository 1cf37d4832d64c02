#pragma once
#include <array>
#include <filesystem>
#include <string>

namespace engine {

// What the game asks of the screen and the application. The runner applies it to the window each
// frame; headless runs keep the same values so that tests can read them back.
class Display {
public:
    enum class Platform { Desktop, Phone };
    Platform platform = Platform::Desktop;
    bool isPhone() const { return platform == Platform::Phone; }

    int vSyncCount = 1;          // 0: vertical sync off
    int targetFrameRate = -1;    // frames per second the runner paces to; -1: as fast as allowed

    bool fullScreen = false;     // borderless full-screen window; false: a 1280 x 720 window
    int windowWidth = 1280, windowHeight = 720;
    bool cursorVisible = true;

    static constexpr std::array<const char*, 6> qualityNames = {"Fastest", "Fast",      "Simple",
                                                                "Good",    "Beautiful", "Fantastic"};
    int qualityLevel = 5;
    void setQualityLevel(int level) { qualityLevel = level < 0 ? 0 : (level > 5 ? 5 : level); }

    std::filesystem::path persistentDataPath;  // where the save file lives
    // Why this run may read the save but must not write or delete it (another game holds the data
    // folder); empty when it may.
    std::string savingRefused;

    bool quitRequested = false;
    void quit() { quitRequested = true; }

    // Set by the runner: no window and no audio device (tests, benchmarks, --headless).
    bool headless = false;
    // Set by the runner once the audio device is open; false means the game runs silent.
    bool audioAvailable = false;
};

}  // namespace engine
