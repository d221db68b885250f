#include "league/importer.hpp"

#include <iterator>
#include <optional>
#include <set>

#include "league/board_keys.hpp"
#include "league/bundle.hpp"
#include "league/chronicle_packet.hpp"
#include "league/plausible.hpp"
#include "league/signed_claims.hpp"
#include "league/snapshot.hpp"

namespace orv::league {
namespace {

Judgement verdict(Verdict v, const PacketHeader& header, std::string reason = {}) {
    return {v, std::move(reason), header, false, std::nullopt};
}

// A member list whose signature holds: a newer serial of this league
// replaces the list.
Judgement judge_member_list(std::string_view bytes, const Frame& frame, LeagueState& state, const std::string&) {
    const MemberList list = current_list(state);
    if (frame.header.number <= list.serial) return verdict(Verdict::dropped, frame.header);
    MemberList newer;
    std::string problem;
    if (!read_member_list(frame, newer, problem)) return verdict(Verdict::set_aside, frame.header, problem);
    const Board* coordinator = newer.board(newer.coordinator);
    if (coordinator->public_key != state.coordinator_key)
        return verdict(Verdict::set_aside, frame.header, "its coordinator's board key is not the coordinator's key");
    if (newer.league != list.league)
        return verdict(Verdict::set_aside, frame.header, "it is the member list of another league");
    take_member_list(std::string(bytes), newer, state);
    return verdict(Verdict::accepted, frame.header);
}

// Of the claims from `origin` about characters no kept realm holds, only
// the newest are kept.
void forget_claims_about_no_one(LeagueState& state, const std::string& origin) {
    std::set<std::string> held;
    for (const auto& [board, bytes] : state.realms) {
        Snapshot realm;
        if (kept_snapshot(state, board, realm))
            for (const auto& character : realm.characters) held.insert(character.id);
    }
    auto& claims = state.claims[origin];
    std::size_t about_no_one = 0;
    for (auto claim = claims.rbegin(); claim != claims.rend();) {
        if (held.contains(claim->second.champion_id) || ++about_no_one <= claims_about_no_one_kept) {
            ++claim;
            continue;
        }
        claim = decltype(claim)(claims.erase(std::next(claim).base()));
    }
}

// Each claim is signed by its board on its own: one whose signature fails
// sets its snapshot aside, and one its board signed otherwise before proves
// it signed two versions of that number. None when neither is so.
std::optional<Judgement> rewritten_claim(const Frame& frame, const Snapshot& snapshot, const MemberList& list,
                                         LeagueState& state) {
    const std::string& origin = frame.header.origin;
    const Board* board = list.board(origin);
    for (const auto& claim : snapshot.claims)
        if (!claim_signature_verifies(origin, claim, board->public_key))
            return verdict(Verdict::set_aside, frame.header,
                           "claim " + std::to_string(claim.number) + "'s signature does not verify");
    auto held = state.claims.find(origin);
    if (held == state.claims.end()) return std::nullopt;
    for (const auto& claim : snapshot.claims) {
        auto known = held->second.find(claim.number);
        if (known == held->second.end() || same_claim(known->second, claim)) continue;
        Judgement caught = verdict(Verdict::set_aside, frame.header,
                                   "it rewrites claim " + std::to_string(claim.number) + " of board " + origin +
                                       ", which it signed otherwise before; the proof goes to every link");
        caught.proof = Proof{origin, known->second, claim};
        caught.noted = true;
        state.dispute(origin, claim.number);
        return caught;
    }
    return std::nullopt;
}

// A snapshot whose board's signature holds: a later one of an active
// board, of this league and season, with only what its game can make,
// becomes its board's realm.
Judgement judge_snapshot(std::string_view bytes, const Frame& frame, LeagueState& state, const std::string& now) {
    const MemberList list = current_list(state);
    const std::string& origin = frame.header.origin;
    Snapshot snapshot;
    std::string problem;
    const bool readable = read_snapshot(frame, snapshot, problem);
    auto heard = state.heard.find(origin);
    if (heard != state.heard.end() && frame.header.number <= heard->second.last) {
        // Too late to count, but what its claims say still holds its board to them.
        if (readable)
            if (auto caught = rewritten_claim(frame, snapshot, list, state)) return *caught;
        Judgement late = verdict(Verdict::dropped, frame.header);
        late.noted = state.heard_late(origin, frame.header.number);
        return late;
    }
    if (!readable) return verdict(Verdict::set_aside, frame.header, "implausible or malformed: " + problem);
    if (snapshot.season != list.season)
        return verdict(Verdict::set_aside, frame.header,
                       "it belongs to season " + snapshot.season + ", not the current season " + list.season);
    if (snapshot.league != list.league)
        return verdict(Verdict::set_aside, frame.header, "it belongs to another league");
    for (const auto& claim : snapshot.claims)
        if (!list.board(claim.realm))
            return verdict(Verdict::set_aside, frame.header,
                           "a claim names board " + claim.realm + ", which is not in the league");
    if (auto caught = rewritten_claim(frame, snapshot, list, state)) return *caught;
    if (auto disputed = state.disputed.find(origin); disputed != state.disputed.end())
        std::erase_if(snapshot.claims, [&](const Claim& claim) { return disputed->second.contains(claim.number); });
    // Signed by its board, and still only what its game can make.
    for (const auto& character : snapshot.characters)
        if (auto why = implausible_character(character); !why.empty())
            return verdict(Verdict::set_aside, frame.header, "implausible: " + why);
    static const std::map<std::uint64_t, Claim> none;
    auto held = state.claims.find(origin);
    if (auto why = implausible_claims(snapshot, held == state.claims.end() ? none : held->second, list.began);
        !why.empty())
        return verdict(Verdict::set_aside, frame.header, "implausible: " + why);
    for (const auto& claim : snapshot.claims) state.claims[origin].emplace(claim.number, claim);
    state.realms[origin] = std::string(bytes);
    state.hear(origin, frame.header.number, now, snapshot.after);
    if (!snapshot.claims.empty()) forget_claims_about_no_one(state, origin);
    return verdict(Verdict::accepted, frame.header);
}

using Judge = Judgement (*)(std::string_view bytes, const Frame& frame, LeagueState& state, const std::string& now);

struct JudgeRow {
    PacketKind kind;
    Judge judge;
};

// A proof from its witness: two versions of one claim, both signed by the
// accused board, count no more anywhere; it goes on to every link once.
Judgement judge_proof(std::string_view, const Frame& frame, LeagueState& state, const std::string&) {
    Proof proof;
    std::string problem;
    if (!read_proof(frame, proof, problem)) return verdict(Verdict::set_aside, frame.header, problem);
    const MemberList list = current_list(state);
    const Board* accused = list.board(proof.accused);
    if (!accused)
        return verdict(Verdict::set_aside, frame.header, "it accuses " + proof.accused + ", no board of the league");
    if (!claim_signature_verifies(proof.accused, proof.first, accused->public_key) ||
        !claim_signature_verifies(proof.accused, proof.second, accused->public_key))
        return verdict(Verdict::set_aside, frame.header,
                       "its claims are not both signed by board " + proof.accused + ": it proves nothing");
    if (auto known = state.disputed.find(proof.accused);
        known != state.disputed.end() && known->second.contains(proof.first.number))
        return verdict(Verdict::dropped, frame.header);
    state.dispute(proof.accused, proof.first.number);
    return verdict(Verdict::accepted, frame.header);
}

// A bundle whose sender's signature holds is opened by the run, which
// judges each packet in it alone.
Judgement judge_bundle(std::string_view, const Frame& frame, LeagueState&, const std::string&) {
    std::vector<std::string_view> packets;
    std::string problem;
    if (!read_bundle(frame, packets, problem)) return verdict(Verdict::set_aside, frame.header, problem);
    return verdict(Verdict::accepted, frame.header);
}

// A chronicle signed by its board: a later one of an active board, of this
// league and season, dated within the season, replaces its board's last.
Judgement judge_chronicle(std::string_view bytes, const Frame& frame, LeagueState& state, const std::string&) {
    const MemberList list = current_list(state);
    const std::string& origin = frame.header.origin;
    ChroniclePacket packet;
    std::string problem;
    if (auto held = state.chronicles.find(origin); held != state.chronicles.end()) {
        Frame held_frame;
        if (read_frame(held->second, held_frame, problem) && frame.header.number <= held_frame.header.number)
            return verdict(Verdict::dropped, frame.header);
    }
    if (!read_chronicle_packet(frame, packet, problem))
        return verdict(Verdict::set_aside, frame.header, "implausible or malformed: " + problem);
    if (packet.season != list.season || packet.league != list.league)
        return verdict(Verdict::set_aside, frame.header, "it belongs to another league or season");
    // The member list's season start is mm-dd-yyyy; events are yyyy-mm-dd.
    if (list.began.size() == 10) {
        const std::string began =
            list.began.substr(6, 4) + "-" + list.began.substr(0, 2) + "-" + list.began.substr(3, 2);
        for (const auto& e : packet.events)
            if (e.date < began)
                return verdict(Verdict::set_aside, frame.header,
                               "implausible: an event of " + e.date + " comes before the season began");
    }
    state.chronicles[origin] = std::string(bytes);
    return verdict(Verdict::accepted, frame.header);
}

const JudgeRow judges[] = {
    {PacketKind::chronicle, judge_chronicle}, {PacketKind::snapshot, judge_snapshot},
    {PacketKind::members, judge_member_list}, {PacketKind::proof, judge_proof},
    {PacketKind::bundle, judge_bundle},
};

// The signer its kind names, checked before anything past the header is
// read; none when it holds, else what becomes of the packet.
std::optional<Judgement> signer_refuses(const Frame& frame, const LeagueState& state) {
    const PacketKindRow& row = kind_row(frame.header.kind);
    if (row.signer == Signer::coordinator) {
        if (signature_verifies(frame.signed_part, frame.signature, state.coordinator_key)) return std::nullopt;
        return verdict(Verdict::set_aside, frame.header,
                       "a " + std::string(row.what) + " not signed by the coordinator's key");
    }
    const std::string& origin = frame.header.origin;
    if (origin == state.board) return verdict(Verdict::dropped, frame.header);
    const MemberList list = current_list(state);
    const Board* board = list.board(origin);
    if (!board || !board->active)
        return verdict(Verdict::set_aside, frame.header,
                       "its origin " + origin + " is not an active board of the league");
    if (!signature_verifies(frame.signed_part, frame.signature, board->public_key))
        return verdict(Verdict::set_aside, frame.header,
                       "its signature does not verify against board " + origin + "'s key");
    return std::nullopt;
}

}  // namespace

// The old list is read before state.members is overwritten, since the seasons are compared
// afterwards and current_list works from the state.
void take_member_list(const std::string& bytes, const MemberList& list, LeagueState& state) {
    const MemberList old = current_list(state);
    state.members = bytes;
    // A new season starts every realm empty; a board that left takes its
    // realm with it.
    if (list.season != old.season) {
        state.realms.clear();
        state.claims.clear();
        // Each slot's present generation is noted as the one at which the new season began.
        for (auto& slot : state.slots) slot.season_began = slot.generation;
    }
    // erase returns the next element, so the iterator moves on only when a realm is kept. Only
    // realms are removed here; the claims of a departed board remain until a season change.
    for (auto realm = state.realms.begin(); realm != state.realms.end();) {
        const Board* board = list.board(realm->first);
        if (!board || !board->active) realm = state.realms.erase(realm);
        else ++realm;
    }
}

Judgement import_packet(std::string_view bytes, LeagueState& state, const std::string& now) {
    Frame frame;
    std::string problem;
    if (!read_frame(bytes, frame, problem)) return verdict(Verdict::set_aside, frame.header, problem);
    if (auto refused = signer_refuses(frame, state)) return *refused;
    for (const auto& row : judges)
        if (row.kind == frame.header.kind) return row.judge(bytes, frame, state, now);
    return verdict(Verdict::set_aside, frame.header, "its kind is judged by no rule of this board");
}

}  // namespace orv::league
