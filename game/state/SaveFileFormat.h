#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "game/state/SaveRecords.h"

// The save file: "savefile.json" in the persistent data folder, an MS-NRBF stream holding one
// string, the pretty-printed JSON of a SaveFile. These are the pieces saving and loading call;
// they touch no scene object.

namespace game {

// What the game has, so that a loaded file cannot name a room or a template that is not there.
struct SaveFileContent {
    std::function<bool(std::string_view)> hasScene;
    std::function<bool(std::string_view)> hasTemplate;
};

// A file is refused before reading when it is larger than this; real saves are a few hundred KiB.
inline constexpr std::size_t MaxSaveFileBytes = 16u << 20;

std::filesystem::path saveFilePath(const std::filesystem::path& dataDir);

std::string saveFileJson(const SaveFile& save);
std::string encodeSaveFile(const SaveFile& save);

// Checks the whole file before returning anything: the stream layout, a string root, the JSON's
// shape and member types, the rooms and the checkpoint's scene, the template paths. A missing
// member keeps its default. Throws engine::DataError saying where and what; never partial.
SaveFile decodeSaveFile(std::string_view bytes, const SaveFileContent& content);
// The same for the JSON text alone, as saveFileJson writes it.
SaveFile decodeSaveJson(std::string_view text, const SaveFileContent& content);

bool saveFileExists(const std::filesystem::path& dataDir);
// Crash-safe: after a crash the file holds the previous save or this one, whole.
void writeSaveFile(const std::filesystem::path& dataDir, const SaveFile& save);
// The same for text saveFileJson made (and the caller has checked).
void writeSaveJson(const std::filesystem::path& dataDir, std::string_view text);
// DataError (file named in the message) for a damaged file or one that is not a regular file;
// std::system_error when unreadable.
SaveFile readSaveFile(const std::filesystem::path& dataDir, const SaveFileContent& content);
// Nothing happens when there is no file.
void deleteSaveFile(const std::filesystem::path& dataDir);

}  // namespace game
