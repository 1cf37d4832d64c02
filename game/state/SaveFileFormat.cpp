#include "game/state/SaveFileFormat.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/formats/NrbfString.h"
#include "engine/platform/AtomicFile.h"
#include "game/state/RoomNumber.h"

namespace game {
namespace {

// Floats stay 32-bit through the text, so a float prints in its shortest form and reads back to
// the same bits: writing what was read gives the same bytes.
using WriteJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;
// Reading needs no member order, and a tree map keeps a forged object with many members fast.
using ReadJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// The records nest at most seven levels; anything deeper is not a save and is refused while parsing.
constexpr int MaxDepth = 16;

template <class R, class T>
concept Is = std::same_as<std::remove_const_t<R>, T>;

// Each record's members, named and ordered as in the file; the writer and the reader both walk these.
template <class R, class V> requires Is<R, enemySaveData>
void visitFields(R& r, V& v) {
    v("pos", r.pos); v("enemyType", r.enemyType); v("hasKey", r.hasKey); v("health", r.health);
    v("knockback", r.knockback); v("deathTimer", r.deathTimer); v("speed", r.speed);
    v("evadeDist", r.evadeDist); v("attDist", r.attDist); v("dashRandCD", r.dashRandCD);
    v("dashCD", r.dashCD); v("dashSpeed", r.dashSpeed); v("dashTimer", r.dashTimer);
    v("shootRandCD", r.shootRandCD); v("shootCD", r.shootCD); v("shootSpeed", r.shootSpeed);
    v("shootTimer", r.shootTimer); v("shootDelay", r.shootDelay); v("isHitCD", r.isHitCD);
    v("isHitTimer", r.isHitTimer); v("dist", r.dist); v("dmg", r.dmg); v("canDie", r.canDie);
    v("isHit", r.isHit); v("damagePlayer", r.damagePlayer); v("dash", r.dash); v("shoot", r.shoot);
    v("randPLimit", r.randPLimit); v("pBase", r.pBase); v("mass", r.mass); v("lineardrag", r.lineardrag);
    v("color", r.color); v("scalex", r.scalex); v("scaley", r.scaley); v("scalez", r.scalez);
}
template <class R, class V> requires Is<R, rockSaveData>
void visitFields(R& r, V& v) { v("hp", r.hp); v("hpMax", r.hpMax); v("losthp", r.losthp); v("pos", r.pos); }
template <class R, class V> requires Is<R, healthItemSaveData>
void visitFields(R& r, V& v) { v("Health", r.Health); v("pos", r.pos); }
template <class R, class V> requires Is<R, SpikeBallSaveData>
void visitFields(R& r, V& v) {
    v("dmg", r.dmg); v("kb", r.kb); v("dist", r.dist); v("pos", r.pos); v("color", r.color); v("scale", r.scale);
}
template <class R, class V> requires Is<R, ItemDropperSaveData>
void visitFields(R& r, V& v) { v("type", r.type); v("drop", r.drop); v("particles", r.particles); v("pos", r.pos); }
template <class R, class V> requires Is<R, CheckPointSaveData>
void visitFields(R& r, V& v) { v("pos", r.pos); v("isUsed", r.isUsed); v("visable", r.visable); }
template <class R, class V> requires Is<R, playerSaveData>
void visitFields(R& r, V& v) { v("health", r.health); v("pos", r.pos); v("scene", r.scene); v("checkpoint", r.checkpoint); }
template <class R, class V> requires Is<R, roomSaveData>
void visitFields(R& r, V& v) {
    v("roomID", r.roomID); v("esa_list", r.esa_list); v("rock_list", r.rock_list);
    v("healthItemSaveDatas", r.healthItemSaveDatas); v("spikeBall_list", r.spikeBall_list);
    v("idsd_list", r.idsd_list); v("cpsd_list", r.cpsd_list);
}
template <class R, class V> requires Is<R, Checkpoint>
void visitFields(R& r, V& v) {
    v("psa", r.psa); v("esa_list", r.esa_list); v("rock_list", r.rock_list);
    v("healthItemSaveDatas", r.healthItemSaveDatas); v("spikeBall_list", r.spikeBall_list);
    v("cpsd_list", r.cpsd_list); v("idsd_list", r.idsd_list);
}
template <class R, class V> requires Is<R, SaveFile>
void visitFields(R& r, V& v) { v("currentScene", r.currentScene); v("playerData", r.playerData); v("rooms", r.rooms); }

// ---- writing

struct Writer {
    WriteJson out = WriteJson::object();
    bool insideCheckpoint = false;

    static WriteJson value(float v) { return v; }
    static WriteJson value(int v) { return v; }
    static WriteJson value(bool v) { return v; }
    template <class E> requires std::is_enum_v<E>
    static WriteJson value(E v) { return static_cast<std::int64_t>(v); }
    static WriteJson value(engine::Vec2 v) { return {{"x", v.x}, {"y", v.y}}; }
    static WriteJson value(engine::Vec3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
    static WriteJson value(engine::Color c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }
    static WriteJson value(const std::optional<std::string>& s) { return s ? WriteJson(*s) : WriteJson(nullptr); }
    static WriteJson value(const engine::TemplateRef& t) { return t.empty() ? WriteJson(nullptr) : WriteJson(t.path); }

    WriteJson value(const std::shared_ptr<Checkpoint>& c) const {
        // A checkpoint's own psa never holds one; writing null there also keeps the type's cycle finite.
        if (!c || insideCheckpoint) return nullptr;
        return record(*c, true);
    }
    template <class T>
    WriteJson value(const std::vector<T>& list) const {
        WriteJson a = WriteJson::array();
        for (const auto& e : list) a.push_back(record(e, insideCheckpoint));
        return a;
    }
    template <class T> requires requires(const T& r, Writer& w) { visitFields(r, w); }
    WriteJson value(const T& r) const { return record(r, insideCheckpoint); }

    template <class T>
    static WriteJson record(const T& r, bool inCheckpoint) {
        Writer w;
        w.insideCheckpoint = inCheckpoint;
        visitFields(r, w);
        return std::move(w.out);
    }
    template <class T>
    void operator()(const char* name, const T& v) { out[name] = value(v); }
};

// ---- reading

class Reader {
public:
    explicit Reader(const SaveFileContent& content) : content_(content) {}

    template <class T>
    void record(const ReadJson& j, T& r, const std::string& where) {
        if (!j.is_object()) fail(where, "expected an object", j);
        Members<T> m{*this, j, where};
        visitFields(r, m);
    }

    [[noreturn]] static void fail(const std::string& where, const std::string& what, const ReadJson& got) {
        std::string shown = got.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        throw engine::DataError((where.empty() ? "root" : where) + ": " + what + ", got " + shown);
    }

private:
    template <class T>
    struct Members {
        Reader& reader;
        const ReadJson& object;
        const std::string& where;
        template <class F>
        void operator()(const char* name, F& field) {
            auto it = object.find(name);
            if (it == object.end()) return;  // absent: the default stands
            std::string at = where.empty() ? std::string(name) : where + "." + name;
            if constexpr (std::is_same_v<F, std::shared_ptr<Checkpoint>>) {
                if constexpr (std::is_same_v<T, playerSaveData>)
                    if (reader.inCheckpoint_) return;  // a psa's checkpoint is never used
                reader.checkpoint(*it, field, at);
            } else {
                reader.read(*it, field, at);
            }
        }
    };

    void read(const ReadJson& j, float& v, const std::string& at) {
        if (!j.is_number()) fail(at, "expected a number", j);
        v = j.get<float>();
    }
    void read(const ReadJson& j, int& v, const std::string& at) { v = static_cast<int>(integer(j, at)); }
    void read(const ReadJson& j, bool& v, const std::string& at) {
        if (!j.is_boolean()) fail(at, "expected true or false", j);
        v = j.get<bool>();
    }
    template <class E> requires std::is_enum_v<E>
    void read(const ReadJson& j, E& v, const std::string& at) { v = static_cast<E>(integer(j, at)); }
    void read(const ReadJson& j, engine::Vec2& v, const std::string& at) {
        object(j, at);
        member(j, "x", v.x, at); member(j, "y", v.y, at);
    }
    void read(const ReadJson& j, engine::Vec3& v, const std::string& at) {
        object(j, at);
        member(j, "x", v.x, at); member(j, "y", v.y, at); member(j, "z", v.z, at);
    }
    void read(const ReadJson& j, engine::Color& v, const std::string& at) {
        object(j, at);
        member(j, "r", v.r, at); member(j, "g", v.g, at); member(j, "b", v.b, at); member(j, "a", v.a, at);
    }
    void read(const ReadJson& j, std::optional<std::string>& v, const std::string& at) {
        if (j.is_null()) { v.reset(); return; }
        if (!j.is_string()) fail(at, "expected a string or null", j);
        v = j.get<std::string>();
    }
    void read(const ReadJson& j, engine::TemplateRef& v, const std::string& at) {
        if (j.is_null()) { v = {}; return; }
        if (!j.is_string()) fail(at, "expected a template path or null", j);
        const auto& path = j.get_ref<const std::string&>();
        if (!content_.hasTemplate || !content_.hasTemplate(path)) fail(at, "no such template", j);
        v.path = path;
    }
    template <class T>
    void read(const ReadJson& j, std::vector<T>& list, const std::string& at) {
        if (!j.is_array()) fail(at, "expected a list", j);
        list.clear();
        list.reserve(j.size());  // bounded: every element took bytes of the file
        for (std::size_t i = 0; i < j.size(); ++i) record(j[i], list.emplace_back(), at + "[" + std::to_string(i) + "]");
    }
    template <class T> requires requires(T& r, Members<T>& m) { visitFields(r, m); }
    void read(const ReadJson& j, T& r, const std::string& at) { record(j, r, at); }

    void checkpoint(const ReadJson& j, std::shared_ptr<Checkpoint>& c, const std::string& at) {
        if (j.is_null()) { c.reset(); return; }
        auto fresh = std::make_shared<Checkpoint>();
        inCheckpoint_ = true;
        record(j, *fresh, at);
        inCheckpoint_ = false;
        c = std::move(fresh);
    }

    static void object(const ReadJson& j, const std::string& at) {
        if (!j.is_object()) fail(at, "expected an object", j);
    }
    void member(const ReadJson& j, const char* name, float& v, const std::string& at) {
        auto it = j.find(name);
        if (it != j.end()) read(*it, v, at + "." + name);
    }
    static std::int64_t integer(const ReadJson& j, const std::string& at) {
        constexpr auto lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
        if (j.is_number_unsigned()) {
            if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) fail(at, "integer out of range", j);
            return static_cast<std::int64_t>(j.get<std::uint64_t>());
        }
        if (!j.is_number_integer()) fail(at, "expected a whole number", j);
        auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) fail(at, "integer out of range", j);
        return v;
    }

    const SaveFileContent& content_;
    bool inCheckpoint_ = false;
};

void checkRoomName(const std::optional<std::string>& name, const std::string& at, const SaveFileContent& content) {
    if (!name) throw engine::DataError(at + ": missing room name");
    const ReadJson shown = *name;
    if (!roomNumber(*name)) Reader::fail(at, "not a room name (\"Room \" and a number)", shown);
    if (!content.hasScene || !content.hasScene(*name)) Reader::fail(at, "no such room", shown);
}

ReadJson parseText(const std::string& text) {
    ReadJson::parser_callback_t limitDepth = [](int depth, nlohmann::detail::parse_event_t, ReadJson&) {
        if (depth > MaxDepth) throw engine::DataError("save text nested deeper than " + std::to_string(MaxDepth) + " levels");
        return true;
    };
    try {
        return ReadJson::parse(text, limitDepth);
    } catch (const nlohmann::detail::exception& e) {
        throw engine::DataError(std::string("save text is not JSON: ") + e.what());
    }
}

}  // namespace

std::filesystem::path saveFilePath(const std::filesystem::path& dataDir) {
    return std::filesystem::path(dataDir.string() + "/savefile.json");
}

std::string saveFileJson(const SaveFile& save) { return Writer::record(save, false).dump(4); }

std::string encodeSaveFile(const SaveFile& save) { return engine::writeNrbfString(saveFileJson(save)); }

SaveFile decodeSaveFile(std::string_view bytes, const SaveFileContent& content) {
    const ReadJson root = parseText(engine::readNrbfString(bytes));
    SaveFile save;
    Reader(content).record(root, save, "");

    if (!save.playerData.checkpoint) throw engine::DataError("playerData.checkpoint: the save holds no checkpoint");
    checkRoomName(save.playerData.checkpoint->psa.scene, "playerData.checkpoint.psa.scene", content);
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < save.rooms.size(); ++i) {
        auto at = "rooms[" + std::to_string(i) + "].roomID";
        checkRoomName(save.rooms[i].roomID, at, content);
        if (!seen.insert(*save.rooms[i].roomID).second) Reader::fail(at, "room listed twice", *save.rooms[i].roomID);
    }
    return save;
}

bool saveFileExists(const std::filesystem::path& dataDir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(saveFilePath(dataDir), ec);
}

void writeSaveFile(const std::filesystem::path& dataDir, const SaveFile& save) {
    engine::writeFileAtomically(saveFilePath(dataDir), encodeSaveFile(save));
}

SaveFile readSaveFile(const std::filesystem::path& dataDir, const SaveFileContent& content) {
    auto path = saveFilePath(dataDir);
    auto bytes = engine::readFileBounded(path, MaxSaveFileBytes);
    try {
        return decodeSaveFile(bytes, content);
    } catch (const engine::DataError& e) {
        throw engine::DataError(path.string() + ": " + e.what());
    }
}

void deleteSaveFile(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::remove(saveFilePath(dataDir), ec);
    if (ec) throw std::system_error(ec, "cannot delete " + saveFilePath(dataDir).string());
}

}  // namespace game
