#pragma once
#include <istream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Excerpt.h"

namespace engine {

// Content nests a few levels deep (a room's layers, objects and properties; a template's children,
// 64 objects at most); past this every recursive walk of the value (copies, dumps, the builder)
// would be at the mercy of the stack. Checked while parsing, before the deeper value exists.
inline constexpr std::size_t MaxJsonDepth = 128;

namespace detail {
// Builds the value as the library's own parser does, keeping the path to the value being read so
// that a number no double holds names its field, and refusing nesting past MaxJsonDepth.
template <class Json>
class BoundedJsonReader {
public:
    using Int = typename Json::number_integer_t;
    using Unsigned = typename Json::number_unsigned_t;
    using Float = typename Json::number_float_t;
    using String = typename Json::string_t;
    using Binary = typename Json::binary_t;

    explicit BoundedJsonReader(Json& out) : root_(out) {}

    bool null() { return value() && place(Json(nullptr)); }
    bool boolean(bool v) { return value() && place(Json(v)); }
    bool number_integer(Int v) { return value() && place(Json(v)); }
    bool number_unsigned(Unsigned v) { return value() && place(Json(v)); }
    bool number_float(Float v, const String&) { return value() && place(Json(v)); }
    bool string(String& v) { return value() && place(Json(std::move(v))); }
    bool binary(Binary& v) { return value() && place(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return enter(Json::object()) && open(false); }
    bool key(String& k) {
        path_.back().key = k;
        return true;
    }
    bool end_object() { return close() && leave(); }
    bool start_array(std::size_t) { return enter(Json::array()) && open(true); }
    bool end_array() { return close() && leave(); }
    bool parse_error(std::size_t, const std::string& token, const typename Json::exception& e) {
        // 406: a number beyond a double, which the library reports as out of range, not as bad syntax.
        if (e.id == 406) failure_ = at() + excerpt(token) + " is too large a number";
        else failure_ = std::string("not valid JSON: ") + e.what();
        return false;
    }

    const std::string& failure() const { return failure_; }

private:
    struct Level {
        bool array = false;
        std::size_t index = 0;  // of the next element, in an array
        std::string key;        // the member being read, in an object
    };
    static std::string excerpt(const std::string& token) { return printableExcerpt(token); }
    // "field 'components[2].hp': " for the value being read, or nothing at the top.
    std::string at() const {
        // Appended piece by piece: GCC 12 at -O3 takes "[" + std::string for an overflow
        // (-Wstringop-overflow, a false positive).
        std::string path;
        for (const Level& l : path_) {
            if (l.array) {
                path += '[';
                path += std::to_string(l.index == 0 ? 0 : l.index - 1);
                path += ']';
            } else {
                if (!path.empty()) path += '.';
                path += printableExcerpt(l.key);
            }
        }
        if (path.size() > 80) path = path.substr(0, 80) + "...";
        return path.empty() ? std::string() : "field '" + path + "': ";
    }
    bool value() {
        if (!path_.empty() && path_.back().array) ++path_.back().index;
        return true;
    }
    bool open(bool array) {
        value();
        if (path_.size() >= MaxJsonDepth) {
            failure_ = at() + "nested more than " + std::to_string(MaxJsonDepth) + " deep";
            return false;
        }
        path_.push_back({array, 0, {}});
        return true;
    }
    bool close() {
        path_.pop_back();
        return true;
    }
    // Puts a value where the parse stands, as the library's own parser does: the root, the end of
    // the open array, or the member of the open object under the last key read (a repeated key's
    // last value wins, in the place of its first).
    Json* place(Json v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& in = *open_.back();
        if (in.is_array()) {
            in.push_back(std::move(v));
            return &in.back();
        }
        Json& member = in[path_.back().key];
        member = std::move(v);
        return &member;
    }
    // Placed in its parent before its own level is opened, under the parent's key. An opened
    // container stays the last value of its parent until it is closed, so the pointer to it holds
    // while its members are read.
    bool enter(Json container) {
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool leave() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> open_;
    std::vector<Level> path_;
    std::string failure_;
};
}  // namespace detail

// Parses content JSON, or throws DataError starting with `file`: bad syntax, nesting past
// MaxJsonDepth, or a number no double holds ("field 'components[0].hp': 1e400 is too large a
// number") instead of the library's own exception.
template <class Json>
Json parseContentJson(std::string_view text, const std::string& file) {
    Json out;
    detail::BoundedJsonReader<Json> reader(out);
    if (!Json::sax_parse(text.begin(), text.end(), &reader) || !reader.failure().empty())
        throw DataError(file + ": " + (reader.failure().empty() ? std::string("not valid JSON") : reader.failure()));
    return out;
}

template <class Json>
Json parseContentJson(std::istream& in, const std::string& file) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseContentJson<Json>(text, file);
}

}  // namespace engine
