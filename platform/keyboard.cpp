// The BIOS keyboard buffer and DOS direct console input.
#include "platform/machine.h"

namespace platform {

void Machine::push_key(uint8_t ascii, uint8_t scan) {
    if (session_sink) session_sink->key_queued(ascii, scan);
    int next = (key_tail_ + 1) % int(keys_.size());
    if (next == key_head_) return;  // buffer full: the BIOS drops the key
    keys_[key_tail_] = uint16_t(scan << 8 | ascii);
    key_tail_ = next;
}

int Machine::dos_direct_input() {
    poll_host();
    session_poll(Poll::Keyboard);
    if (pending_scan_) {
        int scan = pending_scan_;
        pending_scan_ = 0;
        return scan;
    }
    if (key_head_ == key_tail_) return 0;
    uint16_t k = keys_[key_head_];
    key_head_ = (key_head_ + 1) % int(keys_.size());
    uint8_t ascii = k & 0xFF;
    if (ascii == 0 || ascii == 0xE0) {
        pending_scan_ = k >> 8;
        return 0;
    }
    return ascii;
}

}  // namespace platform
