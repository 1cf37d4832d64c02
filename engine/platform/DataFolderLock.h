#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The data folder belongs to one running game at a time: an exclusive lock on "deepcave.lock" in
// it, held while this object lives and released by the system when the process ends however it
// ends. A second game on the same folder does not get it; it plays on, reading the save but never
// writing or deleting it (its `problem()` says why).
class DataFolderLock {
public:
    DataFolderLock() = default;
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;

    bool held() const { return fd_ >= 0; }
    // Empty when held; otherwise one line: another game has the folder, or why no lock could be taken.
    const std::string& problem() const { return problem_; }

    static constexpr const char* fileName = "deepcave.lock";
    // How problem() begins when another game holds the folder (and not a fault of the folder).
    static constexpr std::string_view inUse = "another Deepcave is using the data folder ";

private:
    int fd_ = -1;
    std::string problem_;
};

}  // namespace engine
