#include "game/state/SaveFileFormat.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <functional>
#include <set>
#include <string_view>
#include <vector>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/formats/JsonFloat.h"
#include "engine/formats/NrbfString.h"
#include "engine/platform/AtomicFile.h"
#include "game/state/RoomNumber.h"

namespace game {
namespace {

// Floats stay 32-bit through the text, so a float prints in its shortest form and reads back to
// the same bits: writing what was read gives the same bytes. Objects as the library's own ordered
// lists of members: a record's members are found in file order by walking on from the last one
// found. A member list is searched whole on insert, so the number of members an object may have is
// bounded while parsing, which keeps a forged object from taking quadratic time.
using SaveJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

// The records nest at most seven levels; anything deeper is not a save and is refused while parsing.
constexpr int MaxDepth = 16;
// The largest record has 35 members.
constexpr int MaxMembers = 64;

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

// Only names the visitor's shape for the Record concept; never called.
struct AnyMember {
    template <class F>
    void operator()(const char*, const F&) {}
};
template <class T>
concept Record = requires(const T& r, AnyMember& v) { visitFields(r, v); };

// Streams the text that a JSON tree of these records dumps with an indent of 4, byte for byte,
// without building the tree: floats in the library's own form, strings escaped by the library, so
// number forms and escapes stay exactly the library's.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    template <Record T>
    void record(const T& r) {
        open('{');
        bool first = true;
        auto member = [&](const char* name, const auto& v) {
            key(name, first);
            value(v);
        };
        visitFields(r, member);
        close('}');
    }

private:
    void open(char bracket) {
        out_.push_back(bracket);
        out_.push_back('\n');
        indent_ += 4;
    }
    void close(char bracket) {
        indent_ -= 4;
        out_.push_back('\n');
        out_.append(indent_, ' ');
        out_.push_back(bracket);
    }
    void key(const char* name, bool& first) {
        if (!first) out_.append(",\n", 2);
        first = false;
        out_.append(indent_, ' ');
        out_.push_back('"');
        out_.append(name);  // member names are plain identifiers: nothing to escape
        out_.append("\": ", 3);
    }

    void value(float v) {
        if (!std::isfinite(v)) return null();
        char buf[64];
        out_.append(buf, engine::writeJsonFloat(buf, v));
    }
    void integer(std::int64_t v) {
        char buf[24];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void value(int v) { integer(v); }
    void value(bool v) { v ? out_.append("true", 4) : out_.append("false", 5); }
    template <class E> requires std::is_enum_v<E>
    void value(E v) { integer(static_cast<std::int64_t>(v)); }
    void value(engine::Vec2 v) { floats({{"x", v.x}, {"y", v.y}}); }
    void value(engine::Vec3 v) { floats({{"x", v.x}, {"y", v.y}, {"z", v.z}}); }
    void value(engine::Color c) { floats({{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}); }
    void value(const std::optional<std::string>& s) { s ? string(*s) : null(); }
    void value(const engine::TemplateRef& t) { t.empty() ? null() : string(t.path); }
    void value(const std::shared_ptr<Checkpoint>& c) {
        // A checkpoint's own psa never holds one; writing null there also keeps the type's cycle finite.
        if (!c || insideCheckpoint_) return null();
        insideCheckpoint_ = true;
        record(*c);
        insideCheckpoint_ = false;
    }
    template <class T>
    void value(const std::vector<T>& list) {
        if (list.empty()) return (void)out_.append("[]", 2);
        open('[');
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out_.append(",\n", 2);
            out_.append(indent_, ' ');
            record(list[i]);
        }
        close(']');
    }
    template <Record T>
    void value(const T& r) { record(r); }

    struct Named { const char* name; float v; };
    void floats(std::initializer_list<Named> members) {
        open('{');
        bool first = true;
        for (auto [name, v] : members) {
            key(name, first);
            value(v);
        }
        close('}');
    }
    void null() { out_.append("null", 4); }
    // Rare (room names, template paths): the library escapes them and checks the UTF-8.
    void string(const std::string& s) { out_ += SaveJson(s).dump(); }

    std::string& out_;
    unsigned indent_ = 0;
    bool insideCheckpoint_ = false;
};

// ---- reading

class Reader {
public:
    explicit Reader(const SaveFileContent& content) : content_(content) { path_.reserve(MaxDepth); }

    template <class T>
    void record(const SaveJson& j, T& r) {
        if (!j.is_object()) fail("expected an object", j);
        Members<T> m{*this, j.get_ref<const SaveJson::object_t&>()};
        visitFields(r, m);
    }

    [[noreturn]] static void fail(const std::string& where, const std::string& what, const SaveJson& got) {
        std::string shown = got.dump(-1, ' ', false, SaveJson::error_handler_t::replace);
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        throw engine::DataError((where.empty() ? "root" : where) + ": " + what + ", got " + shown);
    }

private:
    // Where the reader stands, a member name or a list index a level; spelt out only for an error.
    struct Step {
        const char* name;  // null for a list element
        std::size_t index;
    };
    struct Enter {
        Reader& reader;
        Enter(Reader& r, Step s) : reader(r) { reader.path_.push_back(s); }
        ~Enter() { reader.path_.pop_back(); }
        Enter(const Enter&) = delete;
        Enter& operator=(const Enter&) = delete;
    };
    std::string where() const {
        std::string at;
        for (const auto& s : path_) {
            if (!s.name) {
                at += "[" + std::to_string(s.index) + "]";
            } else {
                if (!at.empty()) at += '.';
                at += s.name;
            }
        }
        return at;
    }
    [[noreturn]] void fail(const char* what, const SaveJson& got) const { fail(where(), what, got); }

    template <class T>
    struct Members {
        Reader& reader;
        const SaveJson::object_t& object;
        std::size_t next = 0;  // the saver writes members in visiting order: the next one is usually here

        const SaveJson* find(std::string_view name) {
            for (std::size_t i = 0, n = object.size(); i < n; ++i) {
                const std::size_t at = (next + i) % n;
                const auto& [key, value] = *(object.begin() + static_cast<std::ptrdiff_t>(at));
                if (key == name) {
                    next = at + 1;
                    return &value;
                }
            }
            return nullptr;
        }
        template <class F>
        void operator()(const char* name, F& field) {
            const SaveJson* found = find(name);
            if (!found) return;  // absent: the default stands
            Enter in(reader, {name, 0});
            if constexpr (std::is_same_v<F, std::shared_ptr<Checkpoint>>) {
                if constexpr (std::is_same_v<T, playerSaveData>)
                    if (reader.inCheckpoint_) return;  // a psa's checkpoint is never used
                reader.checkpoint(*found, field);
            } else {
                reader.read(*found, field);
            }
        }
    };

    void read(const SaveJson& j, float& v) {
        if (!j.is_number()) fail("expected a number", j);
        v = j.get<float>();
    }
    void read(const SaveJson& j, int& v) { v = static_cast<int>(integer(j)); }
    void read(const SaveJson& j, bool& v) {
        if (!j.is_boolean()) fail("expected true or false", j);
        v = j.get<bool>();
    }
    template <class E> requires std::is_enum_v<E>
    void read(const SaveJson& j, E& v) { v = static_cast<E>(integer(j)); }
    void read(const SaveJson& j, engine::Vec2& v) {
        object(j);
        member(j, "x", v.x); member(j, "y", v.y);
    }
    void read(const SaveJson& j, engine::Vec3& v) {
        object(j);
        member(j, "x", v.x); member(j, "y", v.y); member(j, "z", v.z);
    }
    void read(const SaveJson& j, engine::Color& v) {
        object(j);
        member(j, "r", v.r); member(j, "g", v.g); member(j, "b", v.b); member(j, "a", v.a);
    }
    void read(const SaveJson& j, std::optional<std::string>& v) {
        if (j.is_null()) { v.reset(); return; }
        if (!j.is_string()) fail("expected a string or null", j);
        v = j.get<std::string>();
    }
    void read(const SaveJson& j, engine::TemplateRef& v) {
        if (j.is_null()) { v = {}; return; }
        if (!j.is_string()) fail("expected a template path or null", j);
        const auto& path = j.get_ref<const std::string&>();
        // A save names the same few templates thousands of times: each is looked up once.
        if (std::find(knownTemplates_.begin(), knownTemplates_.end(), path) == knownTemplates_.end()) {
            if (!content_.hasTemplate || !content_.hasTemplate(path)) fail("no such template", j);
            knownTemplates_.push_back(path);
        }
        v.path = path;
    }
    template <class T>
    void read(const SaveJson& j, std::vector<T>& list) {
        if (!j.is_array()) fail("expected a list", j);
        list.clear();
        list.reserve(j.size());  // bounded: every element took bytes of the file
        for (std::size_t i = 0; i < j.size(); ++i) {
            Enter in(*this, {nullptr, i});
            record(j[i], list.emplace_back());
        }
    }
    template <class T> requires requires(T& r, Members<T>& m) { visitFields(r, m); }
    void read(const SaveJson& j, T& r) { record(j, r); }

    void checkpoint(const SaveJson& j, std::shared_ptr<Checkpoint>& c) {
        if (j.is_null()) { c.reset(); return; }
        auto fresh = std::make_shared<Checkpoint>();
        inCheckpoint_ = true;
        record(j, *fresh);
        inCheckpoint_ = false;
        c = std::move(fresh);
    }

    void object(const SaveJson& j) const {
        if (!j.is_object()) fail("expected an object", j);
    }
    void member(const SaveJson& j, const char* name, float& v) {
        auto it = j.find(name);
        if (it == j.end()) return;
        Enter in(*this, {name, 0});
        read(*it, v);
    }
    std::int64_t integer(const SaveJson& j) const {
        constexpr auto lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
        if (j.is_number_unsigned()) {
            if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) fail("integer out of range", j);
            return static_cast<std::int64_t>(j.get<std::uint64_t>());
        }
        if (!j.is_number_integer()) fail("expected a whole number", j);
        auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) fail("integer out of range", j);
        return v;
    }

    const SaveFileContent& content_;
    std::vector<Step> path_;
    std::vector<std::string> knownTemplates_;
    bool inCheckpoint_ = false;
};

void checkRoomName(const std::optional<std::string>& name, const std::string& at, const SaveFileContent& content) {
    if (!name) throw engine::DataError(at + ": missing room name");
    const SaveJson shown = *name;
    if (!roomNumber(*name)) Reader::fail(at, "not a room name (\"Room \" and a number)", shown);
    if (!content.hasScene || !content.hasScene(*name)) Reader::fail(at, "no such room", shown);
}

// Builds the tree as the library's parser does, refusing nesting past MaxDepth as it goes: a list or
// an object opened inside MaxDepth open ones stops the parse, and so does an object with more than
// MaxMembers members. A member is appended without searching the object's list unless a key seen
// in it before may be the same (a small filter of key hashes says so); then, as in the library, the
// last value of a repeated key wins, in the place of its first.
class DepthLimitedTree {
public:
    explicit DepthLimitedTree(SaveJson& root) : root_(root) {}

    bool null() { return value(SaveJson(nullptr)); }
    bool boolean(bool v) { return value(SaveJson(v)); }
    bool number_integer(SaveJson::number_integer_t v) { return value(SaveJson(v)); }
    bool number_unsigned(SaveJson::number_unsigned_t v) { return value(SaveJson(v)); }
    bool number_float(SaveJson::number_float_t v, const std::string&) { return value(SaveJson(v)); }
    bool string(std::string& v) { return value(SaveJson(std::move(v))); }
    bool binary(SaveJson::binary_t& v) { return value(SaveJson::binary(std::move(v))); }
    bool key(std::string& k) {
        const auto at = static_cast<std::size_t>(depth_);
        if (++members_[at] > MaxMembers)
            throw engine::DataError("save text has an object of more than " + std::to_string(MaxMembers) + " members");
        auto& members = *open_.back()->get_ptr<SaveJson::object_t*>();
        const std::size_t hash = std::hash<std::string_view>{}(k) % KeyFilterBits;
        if (keysSeen_[at].test(hash)) {
            member_ = &members[k];
        } else {
            keysSeen_[at].set(hash);
            members.emplace_back(std::move(k), nullptr);
            member_ = &members.back().second;
        }
        return true;
    }
    bool start_object(std::size_t) {
        deeper();
        SaveJson* object = place(SaveJson(SaveJson::value_t::object));
        // A member list that grows copies its members, nested values and all (their keys are const):
        // room for a record's usual size saves most of that.
        object->get_ptr<SaveJson::object_t*>()->reserve(ObjectRoom);
        open_.push_back(object);
        ++depth_;
        members_[static_cast<std::size_t>(depth_)] = 0;
        keysSeen_[static_cast<std::size_t>(depth_)].reset();
        return true;
    }
    bool start_array(std::size_t) {
        deeper();
        open_.push_back(place(SaveJson(SaveJson::value_t::array)));
        ++depth_;
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    template <class E>
    bool parse_error(std::size_t, const std::string&, const E& e) {
        throw e;
    }

private:
    static constexpr std::size_t KeyFilterBits = 256;
    static constexpr std::size_t ObjectRoom = 8;

    void deeper() const {
        if (depth_ >= MaxDepth) throw engine::DataError("save text nested deeper than " + std::to_string(MaxDepth) + " levels");
    }
    bool close() {
        open_.pop_back();
        --depth_;
        return true;
    }
    bool value(SaveJson&& v) {
        place(std::move(v));
        return true;
    }
    // Where a value goes: the root, the end of the open list, or the member whose key came last.
    // The open containers' parents do not grow while they are open, so the pointers stay good.
    SaveJson* place(SaveJson&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        if (auto* list = open_.back()->get_ptr<SaveJson::array_t*>()) {
            list->push_back(std::move(v));
            return &list->back();
        }
        *member_ = std::move(v);
        return member_;
    }

    SaveJson& root_;
    std::vector<SaveJson*> open_;
    SaveJson* member_ = nullptr;
    int depth_ = 0;
    std::array<int, MaxDepth + 1> members_{};  // of the open object at each depth
    std::array<std::bitset<KeyFilterBits>, MaxDepth + 1> keysSeen_{};
};

SaveJson parseText(std::string_view text) {
    SaveJson root;
    DepthLimitedTree tree(root);
    try {
        SaveJson::sax_parse(text, &tree);
    } catch (const SaveJson::exception& e) {
        throw engine::DataError(std::string("save text is not JSON: ") + e.what());
    }
    return root;
}

}  // namespace

std::filesystem::path saveFilePath(const std::filesystem::path& dataDir) {
    return std::filesystem::path(dataDir.string() + "/savefile.json");
}

std::string saveFileJson(const SaveFile& save) {
    std::string text;
    Writer(text).record(save);
    return text;
}

std::string encodeSaveFile(const SaveFile& save) { return engine::writeNrbfString(saveFileJson(save)); }

SaveFile decodeSaveFile(std::string_view bytes, const SaveFileContent& content) {
    return decodeSaveJson(engine::nrbfStringText(bytes), content);
}

SaveFile decodeSaveJson(std::string_view text, const SaveFileContent& content) {
    const SaveJson root = parseText(text);
    SaveFile save;
    Reader(content).record(root, save);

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

void writeSaveFile(const std::filesystem::path& dataDir, const SaveFile& save) { writeSaveJson(dataDir, saveFileJson(save)); }

void writeSaveJson(const std::filesystem::path& dataDir, std::string_view text) {
    // The stream's few framing bytes go around the text as it lies: a save is megabytes of text.
    const engine::NrbfFrame frame = engine::nrbfStringFrame(text.size());
    engine::writeFileAtomically(saveFilePath(dataDir), {frame.before, text, frame.after});
}

SaveFile readSaveFile(const std::filesystem::path& dataDir, const SaveFileContent& content) {
    auto path = saveFilePath(dataDir);
    auto bytes = engine::readFileBounded(path, MaxSaveFileBytes, /*regularOnly=*/true);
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
