#pragma once
#include <string>
#include <string_view>

namespace engine {

// A .NET Remoting binary stream (MS-NRBF) whose root object is one string: serialization header,
// a BinaryObjectString record with the text's 7-bit length prefix, message end. Bytes travel in
// std::string.
std::string writeNrbfString(std::string_view text);
// The bytes that go before and after a text of that length, for writing it without a copy.
struct NrbfFrame {
    std::string before, after;
};
NrbfFrame nrbfStringFrame(std::size_t textBytes);

// The inverse, for that one layout only: anything else throws DataError with the offending byte
// offset. Lengths are checked against the bytes present before anything is allocated.
std::string readNrbfString(std::string_view bytes);
// The same checks, the text left where it lies in `bytes`.
std::string_view nrbfStringText(std::string_view bytes);

}  // namespace engine
