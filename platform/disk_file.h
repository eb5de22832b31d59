#pragma once
// One open file of the emulated PC or of a host (a snapshot, a text dump).
//
// A file written whole goes where its name says only once it is whole: a
// regular file or a missing name is written beside it (a hidden file in the
// same folder), flushed to the disk, closed and renamed over the name, so a
// save that fails on the way (a full disk, a file-size limit) leaves the old
// file as it was and no trace of the new one. Anything else keeps being
// written in place, as the name's own open gives it: a FIFO, a device, a
// symbolic link (the file it names is written through it) and a file with
// other hard links (they keep seeing it). In the browser build every name is
// written in place: its files are in memory, stored by the page at each close.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class DiskFile {
public:
    DiskFile() = default;
    ~DiskFile();
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    // A regular file for reading (nothing else is opened, so a FIFO does not
    // block). False when it cannot be opened.
    bool open_read(const std::string& name);
    // A file to write whole. regular_only: the name must be a regular file,
    // a missing one or a link to a regular file (opened without blocking);
    // otherwise what the name is also takes the bytes in place.
    bool create(const std::string& name, bool regular_only);
    // A descriptor opened elsewhere (a session's file in memory), read and
    // written in place. False for -1.
    bool adopt(int fd);

    // The bytes read (0 at the end or on an error).
    long read(uint8_t* buffer, size_t length);
    // The bytes that reached the file: fewer than length when the disk
    // filled, -1 when none could be written.
    long write(const uint8_t* buffer, size_t length);
    // Puts a whole file in place. False when the close failed or, for a file
    // written whole, any write came short: the old file then stays.
    bool close();

    bool is_open() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

private:
    bool create_beside(const std::string& name, unsigned mode, bool keep_mode);
    void abandon();

    int fd_ = -1;
    std::string target_;  // the name a file written beside goes to
    std::string beside_;  // that file, empty when the name is written in place
    bool short_write_ = false;
};

// The whole of `data` as the file `name`, by the rule above (anything the
// name is takes the bytes). False when the file could not be written whole.
bool save_whole_file(const std::string& name, const void* data, size_t size);

}  // namespace platform
