#include "platform/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

namespace {

constexpr mode_t CREATE_MODE = 0666;  // narrowed by the umask, as any new file
constexpr size_t BESIDE_BASE = 200;   // of the name's last part, so the hidden name fits
constexpr int BESIDE_TRIES = 100;

bool usable_name(const std::string& name) { return !name.empty() && name.find('\0') == std::string::npos; }

// How a name is written: whole beside it, or in place.
enum class Target { Missing, Regular, InPlace };

// In the browser the files live in memory and the page stores each one as it
// is closed (platform/web/pre.js): there a name is written in place.
#ifdef __EMSCRIPTEN__
Target target_of(const std::string& /*name*/, struct stat& /*st*/) { return Target::InPlace; }
#else
Target target_of(const std::string& name, struct stat& st) {
    if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT ? Target::Missing : Target::InPlace;
    return S_ISREG(st.st_mode) && st.st_nlink == 1 ? Target::Regular : Target::InPlace;
}
#endif

// A folder that takes no new file (or a name too long for the hidden one)
// still lets an old file be written in place, as before.
bool write_in_place_instead(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

// The open of a name itself. regular_only opens without blocking and keeps
// regular files only, emptied; otherwise the name is opened as a C library
// would for "wb".
int open_in_place(const std::string& name, bool regular_only) {
    if (!regular_only) return ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, CREATE_MODE);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, CREATE_MODE);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

DiskFile::~DiskFile() { abandon(); }

void DiskFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    if (!beside_.empty()) ::unlink(beside_.c_str());
    fd_ = -1;
    beside_.clear();
}

bool DiskFile::open_read(const std::string& name) {
    if (is_open() || !usable_name(name)) return false;
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool DiskFile::create(const std::string& name, bool regular_only) {
    if (is_open() || !usable_name(name)) return false;
    short_write_ = false;
    struct stat st {};
    const Target target = target_of(name, st);
    // A file this process may not write stays as it is, as its own open would keep it.
    if (target == Target::Regular && ::access(name.c_str(), W_OK) != 0) return false;
    if (target != Target::InPlace) {
        const bool old = target == Target::Regular;
        if (create_beside(name, old ? st.st_mode & 0777 : CREATE_MODE, old)) return true;
        if (!write_in_place_instead(errno)) return false;
    }
    fd_ = open_in_place(name, regular_only);
    return is_open();
}

bool DiskFile::adopt(int fd) {
    if (is_open() || fd < 0) return false;
    short_write_ = false;
    fd_ = fd;
    return true;
}

// A hidden name in the name's folder that no file has yet.
bool DiskFile::create_beside(const std::string& name, unsigned mode, bool keep_mode) {
    static unsigned serial = 0;
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string base = name.substr(slash == std::string::npos ? 0 : slash + 1, BESIDE_BASE);
    for (int i = 0; i < BESIDE_TRIES; ++i) {
        std::string beside =
            folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".part";
        const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;
        if (keep_mode) ::fchmod(fd, mode_t(mode));  // the old file's mode, whatever the umask
        fd_ = fd;
        target_ = name;
        beside_ = std::move(beside);
        return true;
    }
    errno = EEXIST;
    return false;
}

long DiskFile::read(uint8_t* buffer, size_t length) {
    if (!is_open()) return 0;
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd_, buffer + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    return long(done);
}

long DiskFile::write(const uint8_t* buffer, size_t length) {
    if (!is_open()) return -1;
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd_, buffer + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            short_write_ = true;
            return done > 0 ? long(done) : -1;
        }
        done += size_t(n);
    }
    return long(done);
}

bool DiskFile::close() {
    if (!is_open()) return false;
    const int fd = std::exchange(fd_, -1);
    if (beside_.empty()) return ::close(fd) == 0;
    const std::string beside = std::exchange(beside_, std::string());
    bool whole = !short_write_ && ::fsync(fd) == 0;
    whole = ::close(fd) == 0 && whole;
    whole = whole && ::rename(beside.c_str(), target_.c_str()) == 0;
    if (!whole) ::unlink(beside.c_str());
    return whole;
}

bool save_whole_file(const std::string& name, const void* data, size_t size) {
    DiskFile file;
    if (!file.create(name, false)) return false;
    const long written = file.write(static_cast<const uint8_t*>(data), size);
    return file.close() && written == long(size);
}

}  // namespace platform
