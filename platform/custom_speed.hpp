#pragma once

namespace orv::platform {

// Sets a line speed that has no termios constant (termios2 with BOTHER).
// Returns false when the driver refuses it.
bool set_custom_speed(int fd, long speed);

}  // namespace orv::platform
