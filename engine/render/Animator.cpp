/*
 * Reads animation controllers from JSON and plays them into an object's sprite and alpha. Parsing
 * goes parameters, states, then transitions, and turns names into positions, so playback works
 * with indexes and parameter bits. Any problem found on the way is thrown as a DataError naming
 * the file and the place in it. Loaded controllers are cached and shared as const; an Animator
 * holds only its own state, time and parameter values. Each update advances the time, takes at
 * most one transition and then writes the result to the object. AnimationPlayer does without the
 * state machine and shares just the frame arithmetic.
 */
#include "engine/render/Animator.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Fields.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIText.h"

namespace engine {

namespace {
// Frame times accumulate from many small steps; this keeps 60 steps of 1/60 s on frame 12, not 11.
constexpr float frameEpsilon = 1e-4f;

// A value that is not a string becomes its JSON text: a "to" of 3 is looked up as the state "3",
// and normally fails there with a readable message.
std::string str(const json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }
}  // namespace

namespace {
// Shared by clips and AnimationPlayer. No frames gives -1, which callers take as "leave the sprite
// alone"; a rate or time of zero or less gives frame 0. With 4 frames at 12 per second, 0.5 s is
// step 6: looping shows 6 % 4 = 2, otherwise the last frame, 3.
int frameIndex(int n, float frameRate, bool loop, float seconds) {
    if (n == 0) return -1;
    if (frameRate <= 0 || seconds <= 0) return 0;
    // The epsilon is added after multiplying, so here it is a fraction of a frame; where it is
    // added to a time it counts as seconds.
    int i = static_cast<int>(std::floor(seconds * frameRate + frameEpsilon));
    return loop ? i % n : (i < n ? i : n - 1);
}
}  // namespace

int AnimationClip::frameIndexAt(float t) const {
    return frameIndex(static_cast<int>(frames.size()), frameRate, loop, t);
}

// The fraction starts at 1, so a clip of zero length shows alphaTo at once. For a fade from 0 to 1
// over 0.5 s, t = 0.75 gives 0.5 when looping (0.25 / 0.5) and 1 when not.
float AnimationClip::alphaAt(float t) const {
    const float len = length();
    float f = 1;
    if (len > 0 && loop) f = std::fmod(t, len) / len;
    else if (len > 0 && t + frameEpsilon < len) f = t / len;
    return alphaFrom + (alphaTo - alphaFrom) * clamp01(f);
}

// The pointer leads into `states`: it is good only while that vector lives unchanged. Null means
// there is no such name.
const AnimationClip* AnimatorController::state(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {
// Names the file and the place in it for every problem the parser finds.
struct ParseErrors {
    // A reference, so the file name must outlive this object; parseAnimatorController keeps both
    // for the length of one parse.
    const std::string& file;

    // The parsers count on this not returning: right after a failed check they go on to use the
    // value. An empty `where` drops the middle part of the message.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw DataError(file + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    // Refusing unknown keys turns a misspelling such as "framerate" into an error instead of a
    // silently used default.
    void allowOnly(const json& o, const std::string& where, std::initializer_list<const char*> keys) const {
        for (auto& [k, v] : o.items()) {
            bool ok = false;
            for (auto* key : keys) ok = ok || k == key;
            if (!ok) fail(where, "unknown key '" + k + "'");
        }
    }
};

// The position of a parameter in the result is also its bit number in Animator::values_. The list
// form starts each one at false; the object form gives the starting values.
std::vector<std::pair<std::string, bool>> parseParameters(const json& doc, const ParseErrors& errors) {
    std::vector<std::pair<std::string, bool>> parameters;
    auto it = doc.find("parameters");
    if (it == doc.end()) return parameters;
    if (it->is_array()) {
        for (auto& p : *it) {
            if (!p.is_string()) errors.fail("parameters", "expected parameter names, got " + excerptOf(p));
            parameters.emplace_back(p.get<std::string>(), false);
        }
    } else if (it->is_object()) {
        for (auto& [name, v] : it->items()) {
            if (!v.is_boolean()) errors.fail("parameter '" + name + "'", "only bool parameters exist, got " + excerptOf(v));
            parameters.emplace_back(name, v.get<bool>());
        }
    } else {
        errors.fail("parameters", "expected a list of names or {\"name\": false, ...}");
    }
    // Keeps slots within 0 to 63, the shifts that are defined for the 64-bit word in Animator.
    if (parameters.size() > AnimatorController::MaxParameters)
        errors.fail("parameters", std::to_string(parameters.size()) + " parameters, " +
                                      std::to_string(AnimatorController::MaxParameters) + " at most");
    return parameters;
}

// A state's frames: a range of cells {"from", "to"}, or a list of cells and "sheet.png#n" sprites.
std::vector<Sprite> parseFrames(const json& s, const std::string& sheet, const std::string& where,
                                const ParseErrors& errors) {
    std::vector<Sprite> frames;
    // Only bare cell numbers need the state's or the document's sheet; a "sheet.png#n" string
    // brings its own.
    auto addCell = [&](int frame) {
        if (sheet.empty()) errors.fail(where, "frame " + std::to_string(frame) + " needs a \"sheet\"");
        frames.push_back({sheet, frame});
    };
    // A missing "frames" counts as an empty list here; parseState then decides whether the state
    // may go without frames.
    const json list = s.value("frames", json::array());
    if (list.is_object()) {
        if (!list.contains("from") || !list.contains("to") || !list["from"].is_number_integer() ||
            !list["to"].is_number_integer())
            errors.fail(where, "a frame range is {\"from\": first, \"to\": last}");
        int a = list["from"].get<int>(), b = list["to"].get<int>();
        if (a < 0 || b < a) errors.fail(where, "bad frame range " + excerptOf(list));
        // Both ends are included: {"from": 6, "to": 11} gives six frames, and equal ends give one.
        for (int i = a; i <= b; ++i) addCell(i);
    } else if (list.is_array()) {
        for (auto& f : list) {
            // A negative cell number fails this test, is no string either, and so ends in the
            // error below.
            if (f.is_number_integer() && f.get<int>() >= 0) {
                addCell(f.get<int>());
            } else if (f.is_string()) {
                try {
                    frames.push_back(Sprite::parse(f.get<std::string>()));
                } catch (const DataError& e) {
                    errors.fail(where, e.what());
                }
            } else {
                errors.fail(where, "a frame is a cell number or \"sheet.png#n\", got " + excerptOf(f));
            }
        }
    } else {
        errors.fail(where, "\"frames\" must be a list or {\"from\", \"to\"}");
    }
    return frames;
}

// "alpha": a fixed value or [from, to] over the state's length.
void parseAlpha(const json& s, AnimationClip& clip, const std::string& where, const ParseErrors& errors) {
    auto al = s.find("alpha");
    if (al == s.end()) return;
    // The message quotes the whole "alpha" value, so a bad end of a pair is shown with its
    // partner. The type is tested first because converting a non-number would throw a JSON error
    // without the file and state.
    auto alphaValue = [&](const json& v) {
        if (!v.is_number() || v.get<float>() < 0 || v.get<float>() > 1)
            errors.fail(where, "alpha must be a number from 0 to 1 or [from, to], got " + excerptOf(*al));
        return v.get<float>();
    };
    // Set for a fixed alpha too: applyFrame writes alpha only for states with this flag.
    clip.fadesAlpha = true;
    if (al->is_array() && al->size() == 2) {
        clip.alphaFrom = alphaValue((*al)[0]);
        clip.alphaTo = alphaValue((*al)[1]);
    } else {
        // An array of any other size than two also comes here and is refused as not a number.
        clip.alphaFrom = clip.alphaTo = alphaValue(*al);
    }
}

// Every frame must exist in its sheet; only checked when the content folder is known.
void checkFramesInSheets(const AnimationClip& clip, const std::filesystem::path& contentRoot,
                         const std::string& where, const ParseErrors& errors) {
    for (auto& f : clip.frames) {
        try {
            auto& info = SpriteSheets::forContent(contentRoot).info(f.sheet);
            // Cells count from 0, so a sheet of 12 frames accepts 0 to 11.
            if (f.frame >= info.frameCount())
                errors.fail(where, "frame " + f.toString() + " is past the sheet's " + std::to_string(info.frameCount()) +
                                       " frames");
        } catch (const DataError& e) {
            // The failure thrown just above is caught here as well. It already begins with the
            // file name, so it passes on unchanged; other errors get the file and state put in
            // front.
            if (std::string_view(e.what()).find(errors.file) == 0) throw;
            errors.fail(where, e.what());
        }
    }
}

// Frames and alpha are read before "length" and before the test for an empty state, since both of
// those depend on what was found. Without a contentRoot the sheets are not consulted.
AnimationClip parseState(const json& s, const std::string& defaultSheet, const std::filesystem::path* contentRoot,
                         const ParseErrors& errors) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
        errors.fail("states", "each state needs a \"name\"");
    AnimationClip clip;
    clip.name = s["name"].get<std::string>();
    const std::string where = "state '" + clip.name + "'";
    errors.allowOnly(s, where, {"name", "frames", "frameRate", "loop", "sheet", "alpha", "length"});
    if (auto fr = s.find("frameRate"); fr != s.end()) {
        if (!fr->is_number() || fr->get<float>() <= 0) errors.fail(where, "frameRate must be a number above 0");
        clip.frameRate = fr->get<float>();
    }
    if (auto lp = s.find("loop"); lp != s.end()) {
        if (!lp->is_boolean()) errors.fail(where, "loop must be true or false");
        clip.loop = lp->get<bool>();
    }
    clip.frames = parseFrames(s, s.value("sheet", defaultSheet), where, errors);
    parseAlpha(s, clip, where, errors);
    if (auto ln = s.find("length"); ln != s.end()) {
        // With frames the length follows from count and rate: 6 frames at 12 per second last 0.5
        // s.
        if (!clip.frames.empty()) errors.fail(where, "\"length\" is for states without frames; frames set their own");
        if (!ln->is_number() || ln->get<float>() < 0) errors.fail(where, "length must be a number of seconds, 0 or more");
        clip.seconds = ln->get<float>();
    }
    // A state with only a "length" is refused too: without frames it must have an "alpha".
    if (clip.frames.empty() && !clip.fadesAlpha) errors.fail(where, "has no frames");
    if (contentRoot) checkFramesInSheets(clip, *contentRoot, where, errors);
    return clip;
}

std::vector<AnimationClip> parseStates(const json& doc, const std::filesystem::path* contentRoot,
                                       const ParseErrors& errors) {
    auto states = doc.find("states");
    if (states == doc.end() || !states->is_array() || states->empty())
        errors.fail("", "\"states\" must list at least one state");
    const std::string sheet = doc.value("sheet", std::string());
    std::vector<AnimationClip> clips;
    // Names must be unique because lookup by name returns the first match, which would leave a
    // second state of that name out of reach.
    std::set<std::string> seen;
    for (auto& s : *states) {
        clips.push_back(parseState(s, sheet, contentRoot, errors));
        if (!seen.insert(clips.back().name).second) errors.fail("state '" + clips.back().name + "'", "defined twice");
    }
    return clips;
}

// Transitions name states and parameters already parsed, so they come last.
AnimatorTransition parseTransition(const json& t, int index, const AnimatorController& c, const ParseErrors& errors) {
    std::string where = "transition " + std::to_string(index);
    if (!t.is_object()) errors.fail(where, "expected an object");
    errors.allowOnly(t, where, {"from", "to", "when", "exitTime", "self"});
    AnimatorTransition tr;
    tr.from = t.contains("from") ? str(t["from"]) : "*";
    // A missing "from", "*" and "Any State" all become the empty name, which leaves fromIndex at
    // -1.
    if (tr.from == "*" || tr.from == "Any State") tr.from.clear();
    tr.to = t.contains("to") ? str(t["to"]) : "";
    where += " (" + (tr.from.empty() ? std::string("any state") : tr.from) + " -> " + tr.to + ")";
    if (!tr.from.empty() && !c.state(tr.from)) errors.fail(where, "no state '" + tr.from + "'");
    if (!c.state(tr.to)) errors.fail(where, "no state '" + tr.to + "'");
    // Turns the found pointer into its place in the list, 2 for the third state. The name must
    // exist, hence the two checks before. Places stay right when the controller is copied, where
    // pointers would not.
    auto stateIndex = [&](const std::string& n) { return static_cast<int>(c.state(n) - c.states.data()); };
    if (!tr.from.empty()) tr.fromIndex = stateIndex(tr.from);
    tr.toIndex = stateIndex(tr.to);
    auto paramSlot = [&](const std::string& n) {
        for (std::size_t i = 0; i < c.parameters.size(); ++i)
            if (c.parameters[i].first == n) return static_cast<int>(i);
        return -1;
    };
    auto hasParam = [&](const std::string& n) { return paramSlot(n) >= 0; };
    if (auto w = t.find("when"); w != t.end()) {
        if (!w->is_object()) errors.fail(where, "\"when\" must be {\"parameter\": true/false}");
        for (auto& [name, v] : w->items()) {
            // This check keeps -1 out of conditionSlots.
            if (!hasParam(name)) errors.fail(where, "no parameter '" + name + "'");
            if (!v.is_boolean()) errors.fail(where, "condition on '" + name + "' must be true or false");
            tr.conditions.emplace_back(name, v.get<bool>());
            tr.conditionSlots.emplace_back(paramSlot(name), v.get<bool>());
        }
    }
    tr.exitTime = t.value("exitTime", false);
    tr.canTransitionToSelf = t.value("self", false);
    // With neither, holds() would find nothing to wait for, and the transition would be taken on
    // the first update that considers it.
    if (tr.conditions.empty() && !tr.exitTime) errors.fail(where, "needs a condition or \"exitTime\": true");
    return tr;
}

// File order is kept because it is the priority: the animator takes the first match. Error
// messages count transitions from 1.
std::vector<AnimatorTransition> parseTransitions(const json& doc, const AnimatorController& c,
                                                 const ParseErrors& errors) {
    std::vector<AnimatorTransition> transitions;
    auto ts = doc.find("transitions");
    if (ts == doc.end()) return transitions;
    if (!ts->is_array()) errors.fail("transitions", "expected a list");
    int index = 0;
    for (auto& t : *ts) transitions.push_back(parseTransition(t, ++index, c, errors));
    return transitions;
}
}  // namespace

// The order of steps matters: the default and the transitions are checked against the states and
// parameters already in `c`, and `states` must not be reordered once the transitions hold indexes
// into it.
AnimatorController parseAnimatorController(const json& doc, const std::string& file,
                                           const std::filesystem::path* contentRoot) {
    const ParseErrors errors{file};
    if (!doc.is_object()) errors.fail("", "expected an object with \"states\"");
    errors.allowOnly(doc, "", {"sheet", "parameters", "default", "states", "transitions"});
    AnimatorController c;
    c.file = file;
    c.parameters = parseParameters(doc, errors);
    c.states = parseStates(doc, contentRoot, errors);
    // Without "default" the first state is used; parseStates has already refused an empty list.
    c.defaultState = doc.value("default", c.states.front().name);
    if (!c.state(c.defaultState)) errors.fail("default", "no state '" + c.defaultState + "'");
    c.transitions = parseTransitions(doc, c, errors);
    return c;
}

// A failed load throws before anything is cached, so the next call tries again. A cached
// controller stays for the rest of the run, and later changes to its file are not picked up.
std::shared_ptr<const AnimatorController> loadAnimatorController(const std::filesystem::path& contentRoot,
                                                                 std::string_view name) {
    static std::map<std::pair<std::filesystem::path, std::string>, std::shared_ptr<const AnimatorController>> cache;
    std::string n(name);
    // "player" and "player.json" thus share one cache entry and one file.
    if (n.size() > 5 && n.compare(n.size() - 5, 5, ".json") == 0) n.resize(n.size() - 5);
    auto key = std::make_pair(contentRoot, n);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = contentRoot / "animations" / (n + ".json");
    std::ifstream in(file);
    if (!in) throw DataError(file.string() + ": no animation controller '" + n + "'");
    json doc = parseContentJson<json>(in, file.string());
    auto c = std::make_shared<const AnimatorController>(parseAnimatorController(doc, file.string(), &contentRoot));
    cache.emplace(key, c);
    return c;
}

// An empty name is written as null, and read() turns null back into an empty name.
json FieldCodec<AnimatorControllerRef>::write(const AnimatorControllerRef& v) {
    return v.name.empty() ? json(nullptr) : json(v.name);
}

void FieldCodec<AnimatorControllerRef>::read(const json& j, AnimatorControllerRef& v, FieldContext& ctx) {
    if (j.is_null()) { v = {}; return; }
    if (!j.is_string()) ctx.fail("expected the name of a file in content/animations, got " + excerptOf(j));
    AnimatorControllerRef r{j.get<std::string>()};
    // Loading here reports a bad controller at the field that names it. The result is dropped, but
    // the cache keeps it for the Animator. Without a world only the type is checked.
    if (ctx.world) {
        try {
            loadAnimatorController(ctx.world->templates().contentRoot(), r.name);
        } catch (const DataError& e) {
            ctx.fail(e.what());
        }
    }
    v = std::move(r);
}

// ---- Animator

void Animator::describe(Fields<Animator>& f) { f.field("controller", &Animator::controller).field("speed", &Animator::speed); }

// Loads on first need and then never again, so a new controller name set later has no effect.
// Entry points call it first, as they may run before onCreate.
void Animator::ensureLoaded() {
    if (data_ || controller.name.empty()) return;
    data_ = loadAnimatorController(world().templates().contentRoot(), controller.name);
    values_ = 0;
    // If only the second parameter starts as true, values_ becomes 2.
    for (std::size_t i = 0; i < data_->parameters.size(); ++i)
        if (data_->parameters[i].second) values_ |= std::uint64_t{1} << i;
    enter(data_->state(data_->defaultState));
}

// Shows the first frame at creation, before any update has run.
void Animator::onCreate() {
    ensureLoaded();
    applyFrame();
}

void Animator::onFrame() { update(world().time.deltaTime); }

// Restarts the time but keeps the parameters and draws nothing; callers follow with applyFrame.
void Animator::enter(const AnimationClip* state) {
    state_ = state;
    time_ = 0;
}

// `current` must be the index of state_, which must not be null.
bool Animator::holds(const AnimatorTransition& t, int current) const {
    if (!t.canTransitionToSelf && t.toIndex == current) return false;
    // time_ is already scaled by speed, so at speed 2 a 0.5 s clip is through after 0.25 s. It is
    // not wrapped for looping clips, so once reached this stays met until a state is entered.
    if (t.exitTime && time_ + frameEpsilon < state_->length()) return false;
    for (auto [slot, want] : t.conditionSlots) {
        // An unknown parameter reads false, as getBool has it.
        const bool value = slot >= 0 && ((values_ >> slot) & 1u);
        if (value != want) return false;
    }
    return true;
}

// At most one transition is taken per call, and time past the end is not carried over: the new
// state starts at 0.
void Animator::update(float dt) {
    ensureLoaded();
    if (!data_ || !state_) return;
    time_ += dt * speed;
    // The current state by its place: every state the animator enters is one of its controller's.
    const int current = static_cast<int>(state_ - data_->states.data());
    // Two passes, so that an any-state transition wins even when it stands later in the file than
    // one from the current state.
    const AnimatorTransition* chosen = nullptr;
    for (auto& t : data_->transitions)
        if (t.fromIndex < 0 && holds(t, current)) { chosen = &t; break; }
    if (!chosen)
        for (auto& t : data_->transitions)
            if (t.fromIndex == current && holds(t, current)) { chosen = &t; break; }
    if (chosen) enter(&data_->states[static_cast<std::size_t>(chosen->toIndex)]);
    applyFrame();
}

void Animator::applyFrame() {
    if (!state_) return;
    // The version starts at its largest value to force a lookup on the first call. The stored
    // pointers are used only while the version matches.
    if (targetsVersion_ != world().structureVersion()) {
        sprite_ = object().get<SpriteRenderer>();
        text_ = object().get<WorldText>();
        targetsVersion_ = world().structureVersion();
    }
    auto* sr = sprite_;
    // A fade-only state gives -1 and leaves the sprite on the cell it had.
    int i = state_->frameIndexAt(time_);
    // Most frames show the cell already there: compared, its line is only read, not written.
    if (sr && i >= 0) {
        const Sprite& frame = state_->frames[static_cast<std::size_t>(i)];
        if (!(sr->sprite == frame)) sr->sprite = frame;
    }
    // A state without "alpha" writes none, so the object keeps the value the last fade left.
    if (state_->fadesAlpha) {
        const float alpha = state_->alphaAt(time_);
        if (sr) sr->color.a = alpha;
        if (text_) text_->color.a = alpha;
    }
}

int Animator::parameterSlot(std::string_view name) const {
    if (!data_) return -1;
    const auto& ps = data_->parameters;
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (ps[i].first == name) return static_cast<int>(i);
    return -1;
}

// Loads first, because loading resets the values and would wipe one set earlier. The new value is
// looked at by the next update; nothing changes state here.
void Animator::setBool(std::string_view name, bool value) {
    ensureLoaded();
    if (const int slot = parameterSlot(name); slot >= 0) {
        // Slot 3 gives the bit 8, which is set or cleared without touching the others.
        const std::uint64_t bit = std::uint64_t{1} << slot;
        values_ = value ? values_ | bit : values_ & ~bit;
        return;
    }
    // insert() reports true only for a new name, so each unknown parameter is logged once per
    // animator, not every frame.
    if (warned_.insert(std::string(name)).second)
        logError("Animator on '" + object().name + "': no parameter '" + std::string(name) + "' in '" + controller.name + "'");
}

// Being const, it does not load: before the controller is loaded every parameter reads false,
// whatever its starting value.
bool Animator::getBool(std::string_view name) const {
    const int slot = parameterSlot(name);
    return slot >= 0 && ((values_ >> slot) & 1u);
}

// A 0.5 s clip at speed 2 or -2 gives 0.25; at speed 0 the unscaled length is returned instead of
// dividing by zero.
float Animator::currentStateLength() const {
    if (!state_) return 0;
    float s = std::fabs(speed);
    return s > 0 ? state_->length() / s : state_->length();
}

const std::string& Animator::currentStateName() const {
    // Static because a reference is returned and must outlive the call.
    static const std::string none;
    return state_ ? state_->name : none;
}

// Not wrapped or capped: 0.75 s into a 0.5 s clip gives 1.5, looping or not.
float Animator::normalizedTime() const {
    if (!state_ || state_->length() <= 0) return 0;
    return time_ / state_->length();
}

// Goes around the transitions and their conditions, and draws at once instead of waiting for the
// next update. An unknown name is logged and the current state runs on.
void Animator::play(std::string_view state) {
    ensureLoaded();
    if (!data_) return;
    if (auto* s = data_->state(state)) {
        enter(s);
        applyFrame();
    } else {
        logError("Animator on '" + object().name + "': no state '" + std::string(state) + "' in '" + controller.name + "'");
    }
}

// ---- AnimationPlayer

void AnimationPlayer::describe(Fields<AnimationPlayer>& f) {
    f.field("frames", &AnimationPlayer::frames)
        .field("frameRate", &AnimationPlayer::frameRate)
        .field("loop", &AnimationPlayer::loop)
        .field("playOnStart", &AnimationPlayer::playOnStart);
}

// A rate of zero or less gives length 0, so a clip that does not loop then ends at its first
// update.
float AnimationPlayer::length() const {
    return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0;
}

void AnimationPlayer::onCreate() {
    if (playOnStart) play();
}

// Starts from the first frame every time, even when already playing. With no frames it stays
// stopped.
void AnimationPlayer::play() {
    playing_ = !frames.empty();
    time_ = 0;
    applyFrame();
}

// The frame on show stays; play() starts over instead of resuming.
void AnimationPlayer::stop() { playing_ = false; }

void AnimationPlayer::onFrame() { update(world().time.deltaTime); }

void AnimationPlayer::update(float dt) {
    if (!playing_) return;
    time_ += dt;
    // The flag is cleared before drawing, so the final call still puts up the last frame: 4 frames
    // at 12 per second end at about 0.333 s on frame 3.
    if (!loop && time_ + frameEpsilon >= length()) playing_ = false;
    applyFrame();
}

void AnimationPlayer::applyFrame() {
    if (frames.empty()) return;
    int i = frameIndex(static_cast<int>(frames.size()), frameRate, loop, time_);
    // Looked up on each call, so a renderer added or removed later is noticed; without one nothing
    // is drawn but the time still runs.
    if (auto* sr = object().get<SpriteRenderer>(); sr && i >= 0) sr->sprite = frames[static_cast<std::size_t>(i)];
}

}  // namespace engine
