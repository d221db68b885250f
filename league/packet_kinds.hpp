#pragma once
// Every kind of league packet is a row here: the word its header names it
// by, how its file is named, whose key signs it, how it travels, where it
// stands in a box's reading order, and which of this board's packets of
// it each link is sent. The frame, the importer (a judge for each kind),
// the run and the queues read these rows; a new kind is a row, a body
// format of its own and a judge.

#include <cstdint>
#include <string>
#include <string_view>

#include "league/league_state.hpp"

namespace orv::league {

enum class PacketKind { snapshot, members, proof, bundle, chronicle };

// Whose key a packet of the kind must verify against.
enum class Signer {
    origin,       // the active board its header names; this board's own packets come back dropped
    coordinator,  // the coordinator's key this board joined with
};

struct Frame;

struct PacketKindRow {
    PacketKind kind;
    std::string_view word;  // "kind <word>" in the header
    std::string_view what;  // as a sysop reads it: "member list"
    // The file's name is "orv-<tag>-<number><extension>", the tag being the
    // origin's code where `tag` is empty.
    std::string_view tag, extension;
    Signer signer;
    // A board that accepts one sends it on to each of its other links, once.
    bool forwarded;
    // Lower first when a box is read: member lists before the snapshots of
    // a season they begin.
    int read_order;
    // The packet of this kind this board holds for each link, if any, and
    // each link's note of the number last put into its outbox: when the
    // held one's number is higher, it is queued.
    // None for a kind only forwarded.
    const std::string* (*held)(const LeagueState& state);
    std::uint64_t Link::*queued;
    // Its body as its reader takes it; false with the reason.
    bool (*body_is_sound)(const Frame& frame, std::string& problem);
    // The most bytes a packet of the kind holds.
    std::size_t limit;
};

// The most bytes a packet of any kind holds.
std::size_t largest_packet();

const PacketKindRow& kind_row(PacketKind kind);
// The row whose header word this is; none for a word no kind has.
const PacketKindRow* kind_named(std::string_view word);
// The row whose file this name is; none for a name no packet has (the
// mailer's own files, partial transfers and the like).
const PacketKindRow* kind_of_file(std::string_view name);

// Every row, in the order of the table.
const PacketKindRow* kinds_begin();
const PacketKindRow* kinds_end();

}  // namespace orv::league
