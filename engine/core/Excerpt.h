#pragma once
#include <string>
#include <string_view>

namespace engine {

// What a message may quote of text it did not write: at most `limit` characters, control and
// other non-printable bytes shown as \xNN so that a NUL cannot cut the line, and "..." where it
// was cut.
inline std::string printableExcerpt(std::string_view text, std::size_t limit = 40) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= limit) return out + "...";
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// What a message quotes of a JSON value it did not write: a scalar as written, cut as above, a
// container by its size only (dumping a deep one would recurse through all of it).
template <class Json>
std::string excerptOf(const Json& j) {
    if (j.is_array()) return "an array of " + std::to_string(j.size());
    if (j.is_object()) return "an object of " + std::to_string(j.size()) + " members";
    return printableExcerpt(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace engine
