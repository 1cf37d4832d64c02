#pragma once
#include <string>
#include <string_view>

namespace engine {

// A .NET Remoting binary stream (MS-NRBF) whose root object is one string: serialization header,
// a BinaryObjectString record with the text's 7-bit length prefix, message end. Bytes travel in
// std::string.
std::string writeNrbfString(std::string_view text);

// The inverse, for that one layout only: anything else throws DataError with the offending byte
// offset. Lengths are checked against the bytes present before anything is allocated.
std::string readNrbfString(std::string_view bytes);

}  // namespace engine
