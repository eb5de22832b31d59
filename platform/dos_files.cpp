// DOS handle file services on the current directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/machine.h"

namespace platform {

namespace {

// Opens a regular file only: O_NONBLOCK keeps a FIFO (or a device) from
// blocking the open, and anything that is not a regular file is closed
// again. -1 on failure.
int open_regular(const std::string& name, int flags) {
    if (name.find('\0') != std::string::npos) return -1;
    int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int Machine::store_handle(int fd) {
    if (fd < 0) return -1;
    auto slot = std::find(files_.begin(), files_.end(), -1);
    if (slot == files_.end()) {
        ::close(fd);
        return -1;
    }
    *slot = fd;
    return int(slot - files_.begin());
}

bool Machine::free_slot() const { return std::find(files_.begin(), files_.end(), -1) != files_.end(); }

int Machine::file_of(int handle) const { return handle < 0 || handle >= int(files_.size()) ? -1 : files_[handle]; }

int Machine::dos_create(const std::string& name) {
    if (!free_slot()) return -1;
    if (session_sink) session_sink->file_created(name);
    const int session_fd = session_source ? session_source->create_file(name) : SESSION_USES_DISK;
    if (session_fd != SESSION_USES_DISK) return store_handle(session_fd);
    int fd = open_regular(name, O_WRONLY | O_CREAT);
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        fd = -1;
    }
    return store_handle(fd);
}

int Machine::dos_open(const std::string& name) {
    if (!free_slot()) return -1;
    int fd = session_source ? session_source->open_file(name) : SESSION_USES_DISK;
    if (fd == SESSION_USES_DISK) fd = open_regular(name, O_RDONLY);
    if (session_sink) session_sink->file_opened(name, fd);
    return store_handle(fd);
}

int Machine::dos_read(int handle, uint8_t* buffer, int length) {
    const int fd = file_of(handle);
    if (fd < 0 || length <= 0) return 0;
    int done = 0;
    while (done < length) {
        ssize_t n = ::read(fd, buffer + done, size_t(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += int(n);
    }
    return done;
}

int Machine::dos_write(int handle, const uint8_t* buffer, int length) {
    const int fd = file_of(handle);
    if (fd < 0) return -1;
    int done = 0;
    while (done < length) {
        ssize_t n = ::write(fd, buffer + done, size_t(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done > 0 ? done : -1;
        done += int(n);
    }
    return done;
}

int Machine::dos_close(int handle) {
    const int fd = file_of(handle);
    if (fd < 0) return -1;
    files_[handle] = -1;
    return ::close(fd) == 0 ? 0 : -1;
}

}  // namespace platform
