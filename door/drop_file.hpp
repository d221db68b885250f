#pragma once
// The drop files a host writes for each caller, one row a format: how its
// name is told and how it is read. Every reader gives the one DropFile form,
// which start-up then applies; a new format is one row and one reader.

#include <optional>
#include <string>

#include "door/charset.hpp"
#include "platform/clock.hpp"

namespace orv::door {

// A time the host gives in ISO 8601, with its offset from UTC when it says one.
struct IsoTime {
    platform::LocalTime at;
    std::optional<int> offset_minutes;  // none: the machine's local time
};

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
    // When the host logs the caller off, where it says; a limit beside minutes_left.
    std::optional<IsoTime> logoff;
    // The terminal's character set, where the host names it.
    std::optional<Charset> charset;
    // The host's access level for the caller ("sysop", "cosysop" or a number), kept as written.
    std::string access_level;
};

struct DropFormat {
    bool (*is_named)(const std::string& file_name);
    DropFile (*read)(const std::string& path);
    // Read before the sysop's screen opens, since its line may be the door's
    // own standard streams, which that screen must leave alone.
    bool read_early;
};

// The format of a drop file, by its name: DOOR32.SYS, DOOR.SYS, CHAIN.TXT or
// BBSDEV.DRP in any case, else DORINFOx.DEF's layout, whatever its name.
const DropFormat& drop_format_for(const std::string& path);
// BBSDEV.DRP's, for the file its environment variable names, whatever its name.
const DropFormat& bbsdev_format();

// The one drop file in a folder, whatever its case; raises the drop-file
// failure when there is none or more than one, naming them.
std::string drop_file_in_folder(const std::string& folder);

// Minutes from `now` (local, `local_offset` minutes ahead of UTC) until `then`.
double minutes_until(const IsoTime& then, const platform::LocalTime& now, int local_offset);

// The host's limit of a call beginning `now`: the nearer of its minutes left
// and its logoff time, whole minutes; one already past leaves a minute, so
// the caller still hears his warning. 0 or less: no limit of its own.
double minutes_allowed(const DropFile& drop, const platform::LocalTime& now, int local_offset);

// Read as the format says; a short file or a bad field raises DoorError, the
// drop-file failure, saying what is wrong.
DropFile read_dorinfo(const std::string& path);
DropFile read_door32(const std::string& path);
DropFile read_doorsys(const std::string& path);
DropFile read_chain(const std::string& path);
DropFile read_bbsdev(const std::string& path);

}  // namespace orv::door
