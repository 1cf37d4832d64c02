#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `bytes` so that a crash or power cut at any moment leaves either the old
// file or the new one, never a mix: a temporary file beside it is written and synced, renamed over
// it, and the directory synced. Throws std::system_error naming the file; the old file is untouched
// then. The temporary is made new under a name of its own ("<name>.<unique>.tmp", created
// exclusively, never through a link), so two writers never share one and nothing planted at a
// fixed name is opened.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same for a file made of several pieces, written one after the other.
void writeFileAtomically(const std::filesystem::path& path, std::initializer_list<std::string_view> pieces);

// What the game writes on request (a report, a screenshot): a file is replaced as above, so a
// failed write leaves no partial one. A path that is or leads to a device or a pipe is written
// to, never replaced: the process's own standard output or error (`/dev/stdout > out.json`)
// through its open descriptor, anything else opened as it is. A link to a file replaces the file
// it leads to and stays a link. Every failure throws std::system_error naming the path.
void writeOutputFile(const std::filesystem::path& path, std::string_view bytes);

// The whole file, refusing (DataError) one larger than `maxBytes` before reading it. With
// `regularOnly` a device, pipe or folder there is refused (DataError) without waiting on it.
std::string readFileBounded(const std::filesystem::path& path, std::size_t maxBytes, bool regularOnly = false);

// Temporaries left beside `path` by writers killed half-way ("<name>.*.tmp"); removes them and
// returns how many. Only the folder's owner may call it (see DataFolderLock).
int removeStrayTemporaries(const std::filesystem::path& path);

}  // namespace engine
