#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class World;

// Scenes by name. A load replaces every root object that does not survive scene loads; the new
// scene's objects are created, and their created moments run, while the load is carried out at
// the end of the frame in which it was asked for. Async loads report through a LoadHandle.
class Scenes {
public:
    using Builder = std::function<void(World&)>;
    // Reads and checks a scene's data; returns nothing when it does not know the name. It may
    // throw DataError: the load is then abandoned and the current scene stays.
    using Loader = std::function<std::optional<Builder>(const std::string& name)>;

    explicit Scenes(World& world);

    const std::string& activeName() const { return active_; }
    bool exists(const std::string& name) const;
    // Why a scene that exists would not load (its loader's refusal, e.g. the content check's
    // words); empty when it loads or is not there at all.
    std::string refusal(const std::string& name) const;

    LoadHandle loadAsync(const std::string& name);
    void load(const std::string& name);
    // Loads at once, outside the frame: the game's first scene, and tests.
    void loadNow(const std::string& name);

    void define(const std::string& name, Builder builder);
    void addLoader(Loader loader);
    void setContentRoot(std::filesystem::path root) { root_ = std::move(root); }

    bool loadPending() const { return !pending_.empty(); }
    // Carries out the loads asked for so far, in order; `afterEach` runs as soon as each is done.
    void carryOutPending(const std::function<void(const LoadOperation&)>& afterEach = {});

private:
    std::optional<Builder> resolve(const std::string& name) const;
    void carryOut(LoadOperation& op);

    World& world_;
    std::string active_;
    std::map<std::string, Builder> defined_;
    std::vector<Loader> loaders_;
    std::filesystem::path root_;
    std::vector<LoadHandle> pending_;
};

}  // namespace engine
