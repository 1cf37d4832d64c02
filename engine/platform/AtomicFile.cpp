#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <algorithm>
#include <utility>

#include "engine/core/Errors.h"

namespace engine {
namespace {

[[noreturn]] void failed(const std::string& what, const std::filesystem::path& p, int err) {
    throw std::system_error(err, std::generic_category(), what + " " + p.string());
}

// Closes on every exit path; the destructor ignores errors that the explicit close already reported.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& p) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            failed("cannot write", p, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) { writeFileAtomically(path, {bytes}); }

void writeFileAtomically(const std::filesystem::path& path, std::initializer_list<std::string_view> pieces) {
    auto dir = path.parent_path();
    if (dir.empty()) dir = ".";
    // One fixed name: a save killed half-way leaves at most this one stray file, which the next
    // save truncates and reuses.
    auto temp = path;
    temp += ".tmp";
    Fd f{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (f.fd < 0) failed("cannot create", temp, errno);
    try {
        for (std::string_view bytes : pieces) writeAll(f.fd, bytes, temp);
        if (::fsync(f.fd) != 0) failed("cannot sync", temp, errno);
        if (::close(f.release()) != 0) failed("cannot close", temp, errno);
        if (::rename(temp.c_str(), path.c_str()) != 0) failed("cannot replace", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());  // a half-written temporary is worth nothing
        throw;
    }
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd < 0 || ::fsync(d.fd) != 0) failed("cannot sync the folder of", path, errno);
}

void writeOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
        return writeFileAtomically(path, bytes);
    if (std::filesystem::is_directory(status)) failed("cannot write", path, EISDIR);
    // A device or a pipe is never replaced, only written to.
    Fd f{::open(path.c_str(), O_WRONLY | O_CLOEXEC)};
    if (f.fd < 0) failed("cannot open", path, errno);
    writeAll(f.fd, bytes, path);
    if (::close(f.release()) != 0) failed("cannot close", path, errno);
}

std::string readFileBounded(const std::filesystem::path& path, std::size_t maxBytes) {
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) failed("cannot open", path, errno);
    // Read straight into a string sized from what the file says it holds; a file that grows while
    // it is read still meets the bound.
    auto tooLarge = [&] { return DataError(path.string() + ": larger than " + std::to_string(maxBytes) + " bytes"); };
    struct stat st {};
    const std::size_t expected = ::fstat(f.fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    if (expected > maxBytes) throw tooLarge();
    std::string out(expected + 1, '\0');  // one byte more, so that the end shows without a second read buffer
    std::size_t filled = 0;
    for (;;) {
        if (filled > maxBytes) throw tooLarge();
        if (filled == out.size()) out.resize(std::min(maxBytes + 1, out.size() * 2 + 65536));
        ssize_t n = ::read(f.fd, out.data() + filled, out.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed("cannot read", path, errno);
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    out.resize(filled);
    return out;
}

}  // namespace engine
