#pragma once
#include <limits>
#include <optional>
#include <string_view>

namespace game {

// Rooms are scenes named "Room " and a decimal number; the number orders them along the chain.
// Any other name has no number, so nothing that forgets or restores rooms by number can act on it.
inline std::optional<int> roomNumber(std::string_view roomId) {
    constexpr std::string_view prefix = "Room ";
    if (!roomId.starts_with(prefix) || roomId.size() == prefix.size()) return std::nullopt;
    long long n = 0;
    for (char c : roomId.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        if (n > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(n);
}

}  // namespace game
