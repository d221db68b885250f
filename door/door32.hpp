#pragma once
// DOOR32.SYS, the drop file most of today's BBS hosts write: eleven lines.

#include <string>

namespace orv::door {

struct Door32Drop {
    int comm_type = 0;  // 0 local, 1 serial, 2 telnet
    int handle = -1;    // the comm or socket descriptor the host handed over
    double speed = 0;
    std::string caller_name;  // the handle (login), or the real name when it is empty
    double minutes_left = 0;  // 0 or less: no limit of its own
    double node = 0;          // below 1: none
};

// True when a drop file's name is DOOR32.SYS in any case.
bool is_door32_name(const std::string& path);

// Reads DOOR32.SYS; a short file or a comm type other than 0, 1 or 2 raises
// DoorError, the drop-file failure.
Door32Drop read_door32(const std::string& path);

}  // namespace orv::door
