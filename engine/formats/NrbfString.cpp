/*
 * Wraps a text in a fixed binary envelope and takes it out again. Writing builds the bytes before
 * and after the text from its length alone, then joins the three. Reading walks the same layout
 * front to back with one offset, which also tells an error where the stream went wrong, and
 * accepts nothing but the exact bytes that writing would produce.
 */
#include "engine/formats/NrbfString.h"

#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// Record types, root id 1, no header id (-1), format version 1.0.
constexpr std::array<unsigned char, 17> Header = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<unsigned char, 5> StringRecord = {0x06, 1, 0, 0, 0};
constexpr unsigned char MessageEnd = 0x0B;

[[noreturn]] void fail(std::size_t offset, const std::string& what) {
    throw DataError("save stream, byte " + std::to_string(offset) + ": " + what);
}

// Truncation is tested byte by byte, so the reported offset is the first one absent or different.
void expect(std::string_view bytes, std::size_t at, const unsigned char* want, std::size_t n, const char* what) {
    for (std::size_t i = 0; i < n; ++i) {
        if (at + i >= bytes.size()) fail(at + i, std::string("truncated in the ") + what);
        if (static_cast<unsigned char>(bytes[at + i]) != want[i]) fail(at + i, std::string("unexpected byte in the ") + what);
    }
}

}  // namespace

NrbfFrame nrbfStringFrame(std::size_t textBytes) {
    if (textBytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw DataError("save stream: text too long for one string record");
    NrbfFrame f;
    f.before.assign(Header.begin(), Header.end());
    f.before.append(StringRecord.begin(), StringRecord.end());
    // Seven bits go out at a time, lowest first, with the high bit set while more follow: 300
    // becomes 0xAC 0x02. The loop body runs before the test, so an empty text still gets its
    // single zero byte.
    auto n = static_cast<std::uint32_t>(textBytes);
    do {
        unsigned char b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        f.before.push_back(static_cast<char>(b));
    } while (n);
    f.after.push_back(static_cast<char>(MessageEnd));
    return f;
}

std::string writeNrbfString(std::string_view text) {
    NrbfFrame f = nrbfStringFrame(text.size());
    std::string out = std::move(f.before);
    out.append(text);
    out.append(f.after);
    return out;
}

std::string readNrbfString(std::string_view bytes) { return std::string(nrbfStringText(bytes)); }

// The result points into bytes and is valid only as long as that storage is.
std::string_view nrbfStringText(std::string_view bytes) {
    std::size_t at = 0;
    expect(bytes, at, Header.data(), Header.size(), "serialization header");
    at += Header.size();
    expect(bytes, at, StringRecord.data(), StringRecord.size(), "string record");
    at += StringRecord.size();

    // At most five groups of 7 bits; the writer never emits a redundant trailing zero group, and a
    // length past Int32 is not a .NET string length.
    std::uint64_t n = 0;
    for (int k = 0;; ++k) {
        if (at >= bytes.size()) fail(at, "truncated in the string length");
        if (k == 5) fail(at, "string length longer than five bytes");
        auto b = static_cast<unsigned char>(bytes[at++]);
        n |= static_cast<std::uint64_t>(b & 0x7F) << (7 * k);
        if (!(b & 0x80)) {
            // Each length has one accepted spelling: 0x85 0x00 would also mean 5 and is refused.
            if (k > 0 && b == 0) fail(at - 1, "string length not in its shortest form");
            break;
        }
    }
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        fail(at, "string length out of range");
    std::size_t left = bytes.size() - at;
    // Equality fails too, since one byte must remain for the end mark: a text of 5 needs at least
    // 6 bytes left. This also keeps the read of bytes[at] below in bounds.
    if (n >= left)  // the text and the message end must both be present
        fail(at, "string length " + std::to_string(n) + " exceeds the " + std::to_string(left) + " bytes left");
    std::string_view text = bytes.substr(at, static_cast<std::size_t>(n));
    at += static_cast<std::size_t>(n);
    if (static_cast<unsigned char>(bytes[at]) != MessageEnd) fail(at, "expected the message end record");
    if (at + 1 != bytes.size()) fail(at + 1, "bytes after the message end");
    return text;
}

}  // namespace engine
