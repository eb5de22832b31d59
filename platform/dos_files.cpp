// DOS handle file services on the current directory.
#include <algorithm>

#include "platform/machine.h"

namespace platform {

// The handle is the index of the first closed slot. Nothing is reserved: the slot counts as taken
// only once a file is open in it, so a failed open leaves it free.
int Machine::free_handle() const {
    auto slot = std::find_if(files_.begin(), files_.end(), [](const DiskFile& f) { return !f.is_open(); });
    return slot == files_.end() ? -1 : int(slot - files_.begin());
}

// Gives null for a handle out of range or not open; the callers turn that into their own failure
// value.
DiskFile* Machine::file_of(int handle) {
    if (handle < 0 || handle >= int(files_.size()) || !files_[size_t(handle)].is_open()) return nullptr;
    return &files_[size_t(handle)];
}

int Machine::dos_create(const std::string& name) {
    const int handle = free_handle();
    if (handle < 0) return -1;
    // The sink hears of the creation before it is tried, whether or not it succeeds.
    if (session_sink) session_sink->file_created(name);
    const int session_fd = session_source ? session_source->create_file(name) : SESSION_USES_DISK;
    DiskFile& file = files_[size_t(handle)];
    // Any answer but SESSION_USES_DISK is taken as a descriptor; adopt refuses a negative one, and
    // the call then returns -1.
    const bool made = session_fd == SESSION_USES_DISK ? file.create(name, true) : file.adopt(session_fd);
    return made ? handle : -1;
}

int Machine::dos_open(const std::string& name) {
    const int handle = free_handle();
    if (handle < 0) return -1;
    const int session_fd = session_source ? session_source->open_file(name) : SESSION_USES_DISK;
    DiskFile& file = files_[size_t(handle)];
    const bool opened = session_fd == SESSION_USES_DISK ? file.open_read(name) : file.adopt(session_fd);
    // Reported after the attempt, unlike a creation, because the sink is given the resulting
    // descriptor, or -1 on failure.
    if (session_sink) session_sink->file_opened(name, opened ? file.descriptor() : -1);
    return opened ? handle : -1;
}

// A bad handle, a length of zero or less and the end of the file all return 0.
int Machine::dos_read(int handle, uint8_t* buffer, int length) {
    DiskFile* file = file_of(handle);
    return file && length > 0 ? int(file->read(buffer, size_t(length))) : 0;
}

int Machine::dos_write(int handle, const uint8_t* buffer, int length) {
    DiskFile* file = file_of(handle);
    if (!file) return -1;
    return length > 0 ? int(file->write(buffer, size_t(length))) : 0;
}

// Closing can also fail when a file written beside its name cannot be put in place, so -1 does not
// only mean a bad handle.
int Machine::dos_close(int handle) {
    DiskFile* file = file_of(handle);
    return file && file->close() ? 0 : -1;
}

}  // namespace platform
