#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `bytes` so that a crash or power cut at any moment leaves either the old
// file or the new one, never a mix: a temporary file beside it is written and synced, renamed over
// it, and the directory synced. Throws std::system_error naming the file; the old file is untouched
// then.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same for a file made of several pieces, written one after the other.
void writeFileAtomically(const std::filesystem::path& path, std::initializer_list<std::string_view> pieces);

// What the game writes on request (a report, a screenshot): a file is replaced as above, so a
// failed write leaves no partial one; an existing device or pipe (/dev/stdout) is written
// straight, never replaced. Every failure throws std::system_error naming the path.
void writeOutputFile(const std::filesystem::path& path, std::string_view bytes);

// The whole file, refusing (DataError) one larger than `maxBytes` before reading it.
std::string readFileBounded(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
