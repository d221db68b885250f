#pragma once
// The drop files a host writes for each caller, one row a format: how its
// name is told and how it is read. Every reader gives the one DropFile form,
// which start-up then applies; a new format is one row and one reader.

#include <string>

namespace orv::door {

// What a drop file says of the caller, his line and his time.
struct DropFile {
    // The caller's name as the file's two fields give it (the second may be
    // empty), split into first and last name by start-up.
    std::string first_field, last_field;
    double speed = 0;  // below 1: local play, where the speed decides
    bool seven_even_one = false;
    // The port of DOOR.DEF, local play, or a descriptor the host handed over
    // (a terminal, a telnet socket, or a placeholder for standard streams).
    enum class Line { port, local, handed_terminal, handed_telnet } line = Line::port;
    int handle = -1;
    double node = 0;          // below 1: none
    double minutes_left = 0;  // 0 or less: no limit of its own (some hosts write 0 for none)
};

struct DropFormat {
    bool (*is_named)(const std::string& file_name);
    DropFile (*read)(const std::string& path);
    // Read before the sysop's screen opens, since its line may be the door's
    // own standard streams, which that screen must leave alone.
    bool read_early;
};

// The format of a drop file, by its name: DOOR32.SYS, DOOR.SYS or CHAIN.TXT
// in any case, else DORINFOx.DEF's layout, whatever its name.
const DropFormat& drop_format_for(const std::string& path);

// Read as the format says; a short file or a bad field raises DoorError, the
// drop-file failure, saying what is wrong.
DropFile read_dorinfo(const std::string& path);
DropFile read_door32(const std::string& path);
DropFile read_doorsys(const std::string& path);
DropFile read_chain(const std::string& path);

}  // namespace orv::door
