// Any bytes as what the league reads from outside and from its own folder:
// a packet's frame, a snapshot's, a member list's and a chronicle's body,
// the state file, the journal of claims and the realm's chronicle. Each ends in its reason or its contents, never
// in a crash, and what is read back is written again the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "league/chronicle_packet.hpp"
#include "league/journal.hpp"
#include "league/league_state.hpp"
#include "league/member_list.hpp"
#include "league/packet_frame.hpp"
#include "league/snapshot.hpp"
#include "player/chronicle.hpp"

using namespace orv::league;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    Frame frame;
    if (read_frame(bytes, frame, problem)) {
        Snapshot snapshot;
        if (read_snapshot(frame, snapshot, problem)) {
            // A snapshot read is one that writes back to the same body.
            const std::string again = snapshot_text(snapshot) + signature_line(frame.signature);
            Frame reframed;
            if (!read_frame(again, reframed, problem)) std::abort();
            Snapshot back;
            if (!read_snapshot(reframed, back, problem) || !(back.characters == snapshot.characters) ||
                !(back.claims == snapshot.claims) || back.acks != snapshot.acks)
                std::abort();
        }
        ChroniclePacket chronicle;
        if (read_chronicle_packet(frame, chronicle, problem)) {
            const std::string again = chronicle_packet_text(chronicle) + signature_line(frame.signature);
            Frame reframed;
            ChroniclePacket back;
            if (!read_frame(again, reframed, problem) || !read_chronicle_packet(reframed, back, problem) ||
                back.events.size() != chronicle.events.size())
                std::abort();
        }
        MemberList list;
        if (read_member_list(frame, list, problem) && list.board(list.coordinator) == nullptr) std::abort();
    }
    std::vector<Claim> claims;
    if (read_journal(bytes, claims, problem) && journal_text(claims) != bytes) std::abort();
    // A chronicle's lines each write back as one that reads the same, and
    // trimming keeps whole lines only.
    for (const auto& e : orv::player::read_events(bytes)) {
        orv::player::Event back;
        const std::string line = orv::player::event_line(e);
        if (!orv::player::read_event_line(line, back) || orv::player::event_line(back) != line) std::abort();
    }
    const std::string trimmed = orv::player::trimmed_chronicle(bytes, "2027-01-03");
    if (!trimmed.empty() && trimmed.back() != '\n') std::abort();
    LeagueState state;
    if (read_state(bytes, state, problem)) {
        LeagueState back;
        if (!read_state(state_text(state), back, problem) || state_text(back) != state_text(state)) std::abort();
    }
    return 0;
}
