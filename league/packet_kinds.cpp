#include "league/packet_kinds.hpp"

#include <algorithm>
#include <iterator>

#include "league/bundle.hpp"
#include "league/chronicle_packet.hpp"
#include "league/member_list.hpp"
#include "league/proof.hpp"
#include "league/snapshot.hpp"

namespace orv::league {
namespace {

const std::string* own_snapshot(const LeagueState& state) {
    auto own = state.realms.find(state.board);
    return own == state.realms.end() ? nullptr : &own->second;
}

const std::string* own_chronicle(const LeagueState& state) {
    auto own = state.chronicles.find(state.board);
    return own == state.chronicles.end() ? nullptr : &own->second;
}

bool chronicle_is_sound(const Frame& frame, std::string& problem) {
    ChroniclePacket packet;
    return read_chronicle_packet(frame, packet, problem);
}

const std::string* member_list(const LeagueState& state) { return state.members.empty() ? nullptr : &state.members; }

bool snapshot_is_sound(const Frame& frame, std::string& problem) {
    Snapshot snapshot;
    return read_snapshot(frame, snapshot, problem);
}

bool bundle_is_sound(const Frame& frame, std::string& problem) {
    std::vector<std::string_view> packets;
    return read_bundle(frame, packets, problem);
}

bool proof_is_sound(const Frame& frame, std::string& problem) {
    Proof proof;
    return read_proof(frame, proof, problem);
}

bool member_list_is_sound(const Frame& frame, std::string& problem) {
    MemberList list;
    return read_member_list(frame, list, problem);
}

// clang-format off
const PacketKindRow rows[] = {
    // kind                  word        what           tag     ext        signer               forwarded order held          queued                  body                  limit
    {PacketKind::snapshot, "snapshot", "snapshot",    "",     ".snap",   Signer::origin,      true,     2,    own_snapshot, &Link::snapshot_queued, snapshot_is_sound,    packet_limit},
    {PacketKind::members,  "members",  "member list", "list", ".list",   Signer::coordinator, false,    0,    member_list,  &Link::list_queued,     member_list_is_sound, packet_limit},
    {PacketKind::proof,    "proof",    "proof",       "",     ".proof",  Signer::origin,      true,     1,    nullptr,      nullptr,                proof_is_sound,       packet_limit},
    {PacketKind::bundle,   "bundle",   "bundle",      "",     ".bundle", Signer::origin,      false,    3,    nullptr,      nullptr,                bundle_is_sound,      bundle_limit},
    {PacketKind::chronicle, "chronicle", "chronicle", "",     ".chron",  Signer::origin,      true,     2,    own_chronicle, &Link::chronicle_queued, chronicle_is_sound, packet_limit},
};
// clang-format on

}  // namespace

const PacketKindRow& kind_row(PacketKind kind) {
    for (const auto& row : rows)
        if (row.kind == kind) return row;
    return rows[0];
}

const PacketKindRow* kind_named(std::string_view word) {
    for (const auto& row : rows)
        if (row.word == word) return &row;
    return nullptr;
}

const PacketKindRow* kind_of_file(std::string_view name) {
    if (!name.starts_with("orv-")) return nullptr;
    for (const auto& row : rows)
        if (name.size() > row.extension.size() + 4 && name.ends_with(row.extension)) return &row;
    return nullptr;
}

std::size_t largest_packet() {
    std::size_t largest = 0;
    for (const auto& row : rows) largest = std::max(largest, row.limit);
    return largest;
}

const PacketKindRow* kinds_begin() { return std::begin(rows); }
const PacketKindRow* kinds_end() { return std::end(rows); }

}  // namespace orv::league
