#include "engine/ads/Advertising.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace engine {

Advertising& Advertising::of(World& world) {
    if (auto* a = world.service<Advertising>()) return *a;
    std::shared_ptr<Advertising> a = std::make_shared<InHouseAdvertising>(world);
    world.setService<Advertising>(a);
    return *a;
}

void Advertising::install(World& world, std::shared_ptr<Advertising> service) { world.setService<Advertising>(std::move(service)); }

namespace {
// The identifier, or the problem naming the file; a missing file or setting is neither.
std::string readGameId(const std::filesystem::path& contentRoot, std::string& problem) {
    auto file = contentRoot / "settings.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return "";
    auto fail = [&](const std::string& what) {
        problem = file.string() + ": " + what;
        return std::string();
    };
    if (!std::filesystem::is_regular_file(file, ec)) return fail("not a file");
    std::ifstream in(file);
    nlohmann::json j;
    try {
        j = parseContentJson<nlohmann::json>(in, file.string());
    } catch (const DataError& e) {
        problem = e.what();
        return std::string();
    }
    if (!j.is_object()) return fail("expected {\"advertising\": {\"gameId\": \"...\"}}");
    auto ads = j.find("advertising");
    if (ads == j.end()) return "";
    if (!ads->is_object()) return fail("'advertising' must be an object with a \"gameId\"");
    auto id = ads->find("gameId");
    if (id == ads->end()) return "";
    if (!id->is_string()) return fail("'advertising.gameId' must be a string");
    return id->get<std::string>();
}
}  // namespace

std::string advertisingGameId(const std::filesystem::path& contentRoot) {
    std::string problem;
    std::string id = readGameId(contentRoot, problem);
    if (!problem.empty()) logError(problem);
    return id;
}

std::string settingsProblem(const std::filesystem::path& contentRoot) {
    std::string problem;
    readGameId(contentRoot, problem);
    return problem;
}

std::string advertisingGameId(World& world) { return advertisingGameId(world.templates().contentRoot()); }

namespace {
// The close button names the key of the device in use, as the game's control pictures do; before
// any input, a phone's touch and a desktop's keyboard.
std::string closeHint(World& w) {
    const auto* input = w.service<Input>();
    Input::Device device = input ? input->lastDevice() : Input::Device::None;
    if (device == Input::Device::None) {
        const auto* display = w.service<Display>();
        device = display && display->isPhone() ? Input::Device::Touch : Input::Device::Keyboard;
    }
    switch (device) {
        case Input::Device::Controller: return "Close (Start)";
        case Input::Device::Touch: return "Close";
        default: return "Close (Esc)";
    }
}

// Counts the card's time down and closes it; Escape and Return close it too, at the end of the
// frame, so that whatever else reads this frame's key still sees the card up.
class AdCard : public Component {
public:
    InHouseAdvertising* owner = nullptr;
    UIText* closeLabel = nullptr;
    double closesAt = 0;
    void onFrame() override {
        if (!owner) return;
        if (closeLabel) closeLabel->text = closeHint(world());
        auto* input = world().service<Input>();
        const bool dismissed = input && (input->getKeyDown("Escape") || input->getKeyDown("Return") ||
                                         input->getKeyDown("Keypad Enter"));
        if (dismissed || world().time.time >= closesAt) start(closeAtEndOfFrame());
    }

private:
    Sequence closeAtEndOfFrame() {
        co_await endOfFrame();
        if (owner) owner->dismiss();
    }
};

SceneObject& element(World& w, const char* name, SceneObject& parent, Vec2 at, Vec2 size) {
    auto& o = w.create(name, &parent);
    auto& r = o.add<UIRect>();
    r.anchoredPosition = at;
    r.size = size;
    return o;
}

SceneObject& label(World& w, const char* name, SceneObject& parent, Vec2 at, Vec2 size, std::string text, float px) {
    auto& o = element(w, name, parent, at, size);
    auto& t = o.add<UIText>();
    t.text = std::move(text);
    t.fontSize = px;
    return o;
}
}  // namespace

void InHouseAdvertising::initialise(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialised_ = !gameId.empty();
    if (!initialised_) logError("advertising: no game identifier in settings.json; advertisements are off");
}

bool InHouseAdvertising::isShowing() const {
    SceneObject* card = card_.get();
    return card && !card->destroyPending() && card->activeInHierarchy();
}

void InHouseAdvertising::show(std::string_view placement) {
    if (!initialised_ || isShowing()) return;
    lastPlacement_ = std::string(placement);
    ++shown_;

    World& w = world_;
    w.beginConstruction();
    auto& root = w.create("Ad Card");
    root.survivesSceneLoads = true;  // the death menu's continue reloads the room behind it
    root.add<Canvas>([](Canvas& c) { c.sortOrder = 1000; });
    // A small card in the bottom right corner: the room, the player and the health bar stay in
    // sight while it shows, and nothing under it but its own corner is covered. On a phone both
    // bottom corners hold the touch controls, which must take their taps at once after a death:
    // the card goes to the top left, below the health bar.
    const auto* display = w.service<Display>();
    const bool phone = display && display->isPhone();
    auto& panel = w.create("Ad Panel", &root);
    panel.add<UIRect>([phone](UIRect& r) {
        r.anchorMin = r.anchorMax = phone ? Vec2{0, 1} : Vec2{1, 0};
        r.pivot = r.anchorMin;
        r.anchoredPosition = phone ? Vec2{8, -28} : Vec2{-8, 8};
        r.size = {150, 62};
    });
    panel.add<UIImage>([](UIImage& i) {
        i.sprite = Sprite::parse("ui_panel.png");
        i.slice = 6;
    });
    label(w, "Ad Title", panel, {0, 19}, {136, 12}, testMode_ ? "Advertisement (test)" : "Advertisement", 8);
    label(w, "Ad Text", panel, {0, 4}, {136, 14}, "Deepcave: thanks for playing!", 8);
    auto& close = element(w, "Close", panel, {0, -17}, {80, 16});
    close.add<UIImage>([](UIImage& i) { i.sprite = Sprite::parse("ui_button.png#0"); });
    auto& button = close.add<UIButton>([](UIButton& b) {
        b.highlightedSprite = Sprite::parse("ui_button.png#1");
        b.pressedSprite = Sprite::parse("ui_button.png#2");
    });
    auto& closeLabel = label(w, "Close Label", close, {0, 0}, {80, 16}, closeHint(w), 8).require<UIText>();
    root.add<AdCard>([this, &w, &closeLabel](AdCard& t) {
        t.owner = this;
        t.closeLabel = &closeLabel;
        t.closesAt = w.time.time + showSeconds;
    });
    w.endConstruction();

    button.onClick.push_back([this] { dismiss(); });
    card_ = &root;
}

void InHouseAdvertising::dismiss() {
    SceneObject* card = card_.get();
    if (!card || card->destroyPending()) return;
    world_.destroy(*card);
    // The mouse may have pointed at the card's button; the game's selection must not stay there.
    auto& events = EventSystem::of(world_);
    if (SceneObject* s = events.selected(); s && (s->isDescendantOf(*card) || s == card)) events.setSelected(nullptr);
}

}  // namespace engine
