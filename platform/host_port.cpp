/*
 * Forwards a host's calls to the Machine, which keeps all the state, so that a host needs only the
 * narrow HostPort.
 */
#include "platform/machine.h"

namespace platform {

// video and mouse are references into the machine, so the port must not be used after the machine
// is gone.
HostPort::HostPort(Machine& machine) : video(machine.video), mouse(machine.mouse), machine_(machine) {}

void HostPort::push_key(uint8_t ascii, uint8_t scan) { machine_.push_key(ascii, scan); }

bool HostPort::key_waiting() const { return machine_.key_waiting(); }

void HostPort::set_mouse(int x, int y, int buttons) { machine_.set_mouse(x, y, buttons); }

int HostPort::mouse_x_limit() const { return machine_.mouse_x_limit(); }

int HostPort::mouse_y_limit() const { return machine_.mouse_y_limit(); }

int HostPort::retrace_hz() const { return machine_.retrace_hz(); }

int HostPort::tile_at(int column, int row) const { return machine_.tile_probe ? machine_.tile_probe(column, row) : 0; }

}  // namespace platform
