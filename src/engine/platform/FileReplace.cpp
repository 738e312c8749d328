#include "engine/platform/FileReplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string Reason(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A name no other save of this process or any other one is using: the process id and a counter,
// and O_EXCL in case a crashed run with a recycled process id left one behind.
int OpenUniqueTemporary(const std::string& path, std::string& tmp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool SyncFolder(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// rename() that fails with EEXIST instead of replacing the target.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // Where the file system cannot do that, a hard link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && s.size() < 12 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in a temporary file's name "<name>.tmp.<pid>.<n>", or 0 when it is no such name.
pid_t TemporaryOwner(std::string_view name) {
    const std::size_t counterAt = name.rfind('.');
    if (counterAt == std::string_view::npos || !AllDigits(name.substr(counterAt + 1))) return 0;
    const std::size_t pidAt = name.rfind('.', counterAt - 1);
    if (pidAt == std::string_view::npos || pidAt < 4 || !AllDigits(name.substr(pidAt + 1, counterAt - pidAt - 1))) return 0;
    if (name.substr(pidAt - 4, 4) != ".tmp" || pidAt == 4) return 0;  // and a name before ".tmp"
    return static_cast<pid_t>(std::stol(std::string(name.substr(pidAt + 1, counterAt - pidAt - 1))));
}

// Only "no such process" counts as gone: a process of another user answers EPERM and is alive.
bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

int RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const pid_t owner = TemporaryOwner(it->path().filename().string());
        if (owner <= 0 || owner == ::getpid() || !ProcessIsGone(owner)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    std::string tmp;
    const int fd = OpenUniqueTemporary(path, tmp);
    if (fd < 0) {
        error = Reason("cannot create a temporary file", errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = Reason("cannot write", errno);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = Reason("cannot flush to disk", errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Reason("cannot close", errno);
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = Reason("cannot rename over", errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The new name is in place; a folder that cannot be flushed (some file systems refuse) only
    // weakens what a power cut keeps, so it does not fail the save.
    SyncFolder(path);
    return true;
}

std::string MoveAside(const std::string& path, std::string& error) {
    for (unsigned long n = 0;; ++n) {
        const std::string target = path + ".damaged" + (n ? "." + std::to_string(n) : "");
        if (RenameNoReplace(path, target)) {
            SyncFolder(path);
            return target;
        }
        if (errno != EEXIST) {
            error = Reason("cannot move aside", errno);
            return {};
        }
    }
}

}  // namespace engine
