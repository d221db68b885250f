// Kept apart: the kernel's termios2 header cannot share a file with <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>

#include "platform/custom_speed.hpp"

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace orv::platform {

bool set_custom_speed(int fd, long speed) {
    if (speed <= 0 || speed > 4000000) return false;
    struct termios2 settings {};
    if (ioctl(fd, TCGETS2, &settings) != 0) return false;
    settings.c_cflag &= ~CBAUD;
    settings.c_cflag |= BOTHER;
    settings.c_ispeed = static_cast<speed_t>(speed);
    settings.c_ospeed = static_cast<speed_t>(speed);
    return ioctl(fd, TCSETS2, &settings) == 0;
}

}  // namespace orv::platform
