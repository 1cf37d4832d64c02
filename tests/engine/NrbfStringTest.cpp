/*
 * Pins down the byte layout that writeNrbfString produces and readNrbfString accepts. The writer
 * is first compared with a literal byte sequence, then used to make input for the reader, in round
 * trips and as the valid message that the refusal cases damage. Offsets such as 22 for the length
 * prefix follow from that fixed layout, so a change to it shifts them all.
 */
#include "engine/formats/NrbfString.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Errors.h"

namespace {

using engine::readNrbfString;
using engine::writeNrbfString;

// Takes ints so that values above 0x7F can be listed without a narrowing error, and appends one by
// one so that zero bytes are kept.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

TEST(NrbfString, WritesHeaderStringRecordAndMessageEndByteForByte) {
    EXPECT_EQ(writeNrbfString("hi"), bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,  //
                                            0x06, 1, 0, 0, 0, 2, 'h', 'i', 0x0B}));
}

// Each byte carries seven bits, with the high bit set while more follow: 300 is 2 * 128 + 44,
// giving 0x80 | 44 = 0xAC, then 0x02. The lengths sit on both sides of where the prefix grows.
TEST(NrbfString, LengthPrefixTakesSevenBitsPerByteLowGroupFirst) {
    struct Case { std::size_t n; std::string prefix; };
    for (const auto& [n, prefix] : {Case{0, bytes({0x00})}, {127, bytes({0x7F})}, {128, bytes({0x80, 0x01})},
                                    {300, bytes({0xAC, 0x02})}, {16383, bytes({0xFF, 0x7F})},
                                    {16384, bytes({0x80, 0x80, 0x01})}}) {
        std::string text(n, 'a');
        auto out = writeNrbfString(text);
        EXPECT_EQ(out.substr(22, prefix.size()), prefix) << n;
        EXPECT_EQ(out.size(), 22 + prefix.size() + n + 1) << n;
        EXPECT_EQ(readNrbfString(out), text) << n;
    }
}

TEST(NrbfString, KeepsArbitraryBytesOfTheText) {
    // 0x0B is also the message end byte, so the reader must go by the length and not search for
    // the end.
    std::string text = bytes({0, 0x0B, 0xFF, 0x80, 'x'}) + "\xC3\xA9";
    EXPECT_EQ(readNrbfString(writeNrbfString(text)), text);
}

TEST(NrbfString, RefusesEveryOtherLayoutWithItsOffset) {
    const std::string good = writeNrbfString("abc");  // length byte at 22, text 23..25, end at 26
    auto with = [&](std::size_t at, int b) { auto s = good; s[at] = static_cast<char>(b); return s; };
    auto head = good.substr(0, 22);
    struct Case { const char* name; std::string input; const char* message; };
    // The length must leave room for the end byte: with four bytes left, 3 passes and 4 is
    // refused. Messages are matched as substrings, so some entries give only a part.
    const std::vector<Case> cases = {
        {"empty", "", "byte 0: truncated in the serialization header"},
        {"cut in the header", good.substr(0, 9), "byte 9: truncated in the serialization header"},
        {"not a header record", with(0, 0x01), "byte 0: unexpected byte"},
        {"headers present", with(5, 0x02), "byte 5: unexpected byte in the serialization header"},
        {"other version", with(9, 2), "byte 9: unexpected byte"},
        {"root is a class record", with(17, 0x05), "byte 17: unexpected byte in the string record"},
        {"root is not object 1", with(18, 2), "byte 18: unexpected byte"},
        {"no length", head, "byte 22: truncated in the string length"},
        {"cut length", head + bytes({0x80}), "byte 23: truncated in the string length"},
        {"six-byte length", head + bytes({0x81, 0x80, 0x80, 0x80, 0x80, 0x00}), "longer than five bytes"},
        {"padded length", head + bytes({0x83, 0x00}) + "abc" + bytes({0x0B}), "byte 23: string length not in its shortest form"},
        {"length past Int32", head + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "string length out of range"},
        {"forged huge length", head + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "abc" + bytes({0x0B}), "exceeds the 4 bytes left"},
        {"length one too long", with(22, 4), "string length 4 exceeds the 4 bytes left"},
        {"no message end", good.substr(0, good.size() - 1), "string length 3 exceeds the 3 bytes left"},
        {"wrong message end", with(26, 0x0C), "byte 26: expected the message end"},
        {"trailing bytes", good + "x", "byte 27: bytes after the message end"},
    };
    for (const auto& c : cases) {
        try {
            // Reaching the next line means nothing was thrown; an exception other than DataError
            // escapes the catch and fails the test.
            readNrbfString(c.input);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
