#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"

namespace engine {

class World;

// The advertising service the game talks to. The built-in one needs no network; another service
// can be installed behind the same interface.
class Advertising {
public:
    virtual ~Advertising() = default;
    // An empty game identifier leaves ads off (said once); show() then does nothing.
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialised() const = 0;
    // Shows the advertisement of a placement ("OnDeath"), unless one is showing already.
    virtual void show(std::string_view placement) = 0;
    virtual bool isShowing() const = 0;

    // The World's service: the one installed, else the built-in one, installed on first use.
    static Advertising& of(World& world);
    static void install(World& world, std::shared_ptr<Advertising> service);
};

// The game identifier from the content folder's settings.json: {"advertising": {"gameId": "..."}}.
// Empty when the file or the setting is missing; a malformed file is reported in one line.
std::string advertisingGameId(const std::filesystem::path& contentRoot);
std::string advertisingGameId(World& world);
// What is wrong with settings.json, naming the file; empty when it is fine or absent.
std::string settingsProblem(const std::filesystem::path& contentRoot);

// The in-house advertisement: a small card in a corner, over everything (its own canvas, kept
// across scene loads), with a short text and a "Close" button. It never takes the game's selection
// nor hides the middle of the screen; Escape, Return (a controller's Start) or a click on "Close"
// (which names the key of the device in use) dismiss it, and it closes by itself after
// `showSeconds` of game time. It counts as showing until then.
class InHouseAdvertising : public Advertising {
public:
    explicit InHouseAdvertising(World& world) : world_(world) {}

    float showSeconds = 5;

    void initialise(const std::string& gameId, bool testMode) override;
    bool isInitialised() const override { return initialised_; }
    void show(std::string_view placement) override;
    bool isShowing() const override;

    void dismiss();
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    const std::string& lastPlacement() const { return lastPlacement_; }
    int shownCount() const { return shown_; }

private:
    World& world_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialised_ = false;
    std::string lastPlacement_;
    int shown_ = 0;
    ObjectRef card_;
};

}  // namespace engine
