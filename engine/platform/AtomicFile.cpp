#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <random>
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

// A name no other writer uses: this process, a counter and a random part, created exclusively.
Fd createTemporary(const std::filesystem::path& path, std::filesystem::path& temp) {
    static std::mt19937_64 random{std::random_device{}()};
    static unsigned counter = 0;
    for (int attempt = 0;; ++attempt) {
        char unique[64];
        std::snprintf(unique, sizeof unique, ".%ld-%u-%08llx.tmp", static_cast<long>(::getpid()), ++counter,
                      static_cast<unsigned long long>(random() & 0xffffffffu));
        temp = path;
        temp += unique;
        Fd f{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (f.fd >= 0 || errno != EEXIST || attempt == 16) {
            if (f.fd < 0) failed("cannot create", temp, errno);
            return Fd{f.release()};
        }
    }
}

struct stat statOrZero(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) st = {};
    return st;
}

// Standard output or error when `st` is the very file one of them has open, else -1.
int standardStreamOf(const struct stat& st) {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        const struct stat s = statOrZero(fd);
        if (s.st_ino != 0 && s.st_dev == st.st_dev && s.st_ino == st.st_ino) return fd;
    }
    return -1;
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) { writeFileAtomically(path, {bytes}); }

void writeFileAtomically(const std::filesystem::path& path, std::initializer_list<std::string_view> pieces) {
    auto dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::filesystem::path temp;
    Fd f = createTemporary(path, temp);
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
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        struct stat link {};
        if (err != ENOENT) failed("cannot write", path, err);
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return writeFileAtomically(path, bytes);
        // A link to nothing yet: the file is made where it leads, one link at a time.
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(path, ec);
        if (ec) failed("cannot read the link", path, ec.value());
        return writeOutputFile(target.is_absolute() ? target : path.parent_path() / target, bytes);
    }
    if (S_ISDIR(st.st_mode)) failed("cannot write", path, EISDIR);
    const int stream = standardStreamOf(st);
    if (stream >= 0) {
        // Our own output, wherever the shell sent it: appended through the open descriptor.
        std::fflush(stream == STDOUT_FILENO ? stdout : stderr);
        return writeAll(stream, bytes, path);
    }
    if (S_ISREG(st.st_mode)) {
        // Through a link the file it leads to is replaced; the link stays.
        std::error_code ec;
        const auto real = std::filesystem::canonical(path, ec);
        return writeFileAtomically(ec ? path : real, bytes);
    }
    // A device or a pipe is never replaced, only written to.
    Fd f{::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) failed("cannot open", path, errno);
    writeAll(f.fd, bytes, path);
    if (::close(f.release()) != 0) failed("cannot close", path, errno);
}

int removeStrayTemporaries(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + ".";
    std::error_code ec;
    int removed = 0;
    for (const auto& e : std::filesystem::directory_iterator(path.parent_path().empty() ? "." : path.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        // Whatever lies there is removed as the name it has, never followed.
        if (name.size() >= prefix.size() + 3 && name.starts_with(prefix) && name.ends_with(".tmp") &&
            std::filesystem::remove(e.path(), ec))
            ++removed;
    }
    return removed;
}

std::string readFileBounded(const std::filesystem::path& path, std::size_t maxBytes, bool regularOnly) {
    // Not blocking, so that a pipe planted there is refused instead of waited on.
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0))};
    if (f.fd < 0) failed("cannot open", path, errno);
    if (regularOnly && !S_ISREG(statOrZero(f.fd).st_mode)) throw DataError(path.string() + ": not a regular file");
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
