#pragma once
// A board's chronicle as it travels: its events of the last days, owners
// left out, signed by the board. A later one replaces the one before.
//
//   league <name>
//   season <id>
//   made 2026-12-21T12:00:00Z
//   event <the chronicle's line of thirteen words>      (one an event)
//   end

#include <cstdint>
#include <string>
#include <vector>

#include "league/packet_frame.hpp"
#include "player/chronicle.hpp"

namespace orv::league {

// The days a packet carries (the board's today and the days before it), and
// the most events of one day: more than a board's ten characters make.
inline constexpr int chronicle_days_carried = 3;
inline constexpr std::size_t chronicle_events_a_day = 100;

struct ChroniclePacket {
    std::string league, season, origin, made;
    std::uint64_t number = 0;
    std::vector<player::Event> events;
};

std::string chronicle_packet_text(const ChroniclePacket& packet);
// Reads a framed chronicle's body; false with the reason when a line is
// malformed or says what no game makes.
bool read_chronicle_packet(const Frame& frame, ChroniclePacket& packet, std::string& problem);

// What of a board's own chronicle goes out: the events of the days carried
// up to `today`, without owners or the marks of who was told, the first
// `chronicle_events_a_day` of a day.
std::vector<player::Event> events_to_send(const std::vector<player::Event>& chronicle, const std::string& today);

}  // namespace orv::league
