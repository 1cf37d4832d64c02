#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer;
class WorldText;

// A run of sprite frames shown at a fixed rate. A clip that does not loop holds its last frame.
// A clip may also ramp the alpha of its object's sprite and world text from `alphaFrom` to
// `alphaTo` over its length: how fades are authored. A fade-only clip has no frames and takes its
// length from `seconds`.
struct AnimationClip {
    std::string name;
    std::vector<Sprite> frames;
    float frameRate = 12;
    bool loop = true;
    bool fadesAlpha = false;
    float alphaFrom = 1, alphaTo = 1;
    float seconds = 0;

    float length() const {
        if (frames.empty()) return seconds;
        return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0;
    }
    // The alpha `t` seconds after the clip began (held at the end; a looping fade starts over).
    float alphaAt(float t) const;
    // The frame shown `t` seconds after the clip began.
    int frameIndexAt(float t) const;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<std::pair<std::string, bool>> conditions;  // every one must hold
    bool exitTime = false;         // also wait until the state has played through once
    bool canTransitionToSelf = false;
    // The same as places in the controller's states and parameters, set by the parser: every
    // animator of a crowd asks every frame, and comparing names was a tenth of a frame at 5,000.
    int fromIndex = -1;  // -1: from any state
    int toIndex = -1;
    std::vector<std::pair<int, bool>> conditionSlots;
};

// A state machine of clips driven by named bool parameters, read from
// content/animations/<name>.json:
//   { "sheet": "player.png", "parameters": ["walk", "dead"], "default": "Idle",
//     "states": [ { "name": "Idle", "frames": [0, 1], "frameRate": 3, "loop": true },
//                 { "name": "Appear", "alpha": [0, 1], "length": 0.5, "loop": false }, ... ],
//     "transitions": [ { "from": "Idle", "to": "Walk", "when": { "walk": true } },
//                      { "from": "*", "to": "Dead", "when": { "dead": true } },
//                      { "from": "Roll", "to": "Idle", "exitTime": true } ] }
// Frames are cells of "sheet", or sprites of any sheet ("swing.png#2"), or {"from": 6, "to": 11}.
struct AnimatorController {
    // Each animator keeps its parameters' values as bits of one word, beside its other fields.
    static constexpr std::size_t MaxParameters = 64;
    std::string file;
    std::vector<std::pair<std::string, bool>> parameters;  // with their starting values
    std::vector<AnimationClip> states;
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;

    const AnimationClip* state(std::string_view name) const;
};

// Throws DataError naming the file and the state, transition or frame at fault. When
// `contentRoot` is given, every frame is checked against its sheet.
AnimatorController parseAnimatorController(const json& doc, const std::string& fileForErrors,
                                           const std::filesystem::path* contentRoot = nullptr);
// Read once per content folder and name, then shared.
std::shared_ptr<const AnimatorController> loadAnimatorController(const std::filesystem::path& contentRoot,
                                                                 std::string_view name);

// Names an animation controller in data files; checked when read.
struct AnimatorControllerRef {
    std::string name;
    bool operator==(const AnimatorControllerRef&) const = default;
};
template <>
struct FieldCodec<AnimatorControllerRef> {
    static void read(const json& j, AnimatorControllerRef& v, FieldContext& ctx);
    static json write(const AnimatorControllerRef& v);
};

// Plays an animation controller into the SpriteRenderer of its object. Each frame it advances the
// current state, then takes the first transition whose conditions hold (any-state transitions
// first, then those of the current state, in file order); a new state starts at its first frame.
// Disabled, it does nothing, so the frame shown holds.
class Animator : public Component {
    // What every frame reads comes first, in the line after the component's own fields: a crowd's
    // thousands of animators are walked every frame, and these were spread over four lines.
    std::shared_ptr<const AnimatorController> data_;
    const AnimationClip* state_ = nullptr;
    // What the frames are written into, looked up again only when the object's components change.
    SpriteRenderer* sprite_ = nullptr;
    WorldText* text_ = nullptr;
    unsigned long long targetsVersion_ = ~0ull;
    // Bit i is the value of the controller's parameter i: read by every animator of a crowd every
    // frame, so not a list of names on the heap of its own.
    std::uint64_t values_ = 0;
    float time_ = 0;

public:
    float speed = 1;
    AnimatorControllerRef controller;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // The length in seconds of the current state's clip at the current speed.
    float currentStateLength() const;
    const std::string& currentStateName() const;
    // Seconds into the current state, and that as a fraction of its length.
    float stateTime() const { return time_; }
    float normalizedTime() const;
    // Jumps to a state, restarting it.
    void play(std::string_view state);
    // Advances by `dt` seconds: what each frame does.
    void update(float dt);
    const AnimatorController* data() const { return data_.get(); }

    void onCreate() override;
    void onFrame() override;
    static void describe(Fields<Animator>& f);

private:
    void ensureLoaded();
    void enter(const AnimationClip* state);
    void applyFrame();
    bool holds(const AnimatorTransition& t, int current) const;

    int parameterSlot(std::string_view name) const;
    std::set<std::string, std::less<>> warned_;
};

// Plays one clip into the SpriteRenderer of its object, looping or once.
class AnimationPlayer : public Component {
public:
    std::vector<Sprite> frames;
    float frameRate = 12;
    bool loop = true;
    bool playOnStart = true;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    float length() const;
    void update(float dt);

    void onCreate() override;
    void onFrame() override;
    static void describe(Fields<AnimationPlayer>& f);

private:
    void applyFrame();
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace engine
