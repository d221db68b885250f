#include "tools/orvdata/league_run.hpp"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <tuple>

#include "league/board_keys.hpp"
#include "league/bundle.hpp"
#include "league/importer.hpp"
#include "league/journal.hpp"
#include "league/league_files.hpp"
#include "league/plausible.hpp"
#include "league/realm_snapshot.hpp"
#include "league/chronicle_packet.hpp"
#include "player/chronicle.hpp"
#include "tools/orvdata/chronicle_command.hpp"
#include "league/proof.hpp"
#include "league/signed_claims.hpp"
#include "platform/box_files.hpp"
#include "platform/error.hpp"
#include "platform/folders.hpp"
#include "player/roster.hpp"
#include "tools/orvdata/league_files.hpp"
#include "tools/orvdata/league_hall.hpp"
#include "tools/orvdata/tool_clock.hpp"
#include "tools/orvdata/whole_files.hpp"

namespace orv::orvdata {
namespace {

constexpr long long a_day = 24 * 60 * 60;

// What a run sets aside leaves its box. Of each, only what was read is kept
// (at most a packet's limit and a byte), with its reason and real size
// beside it; at most set_aside_a_run a run, and set_aside_kept in all, the
// oldest going first, so set-aside/ never holds more than about 32 MiB. One
// line goes to the sysop for each link, origin and reason, however many
// packets it was.
constexpr std::size_t set_aside_a_run = 100, set_aside_kept = 500;

class SetAside {
public:
    explicit SetAside(OpenLeague& open) : open_(open) {}
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;
    ~SetAside() { finish(); }

    void add(const league::Link& link, const std::string& name, const std::string& path, const std::string& bytes,
             const std::string& origin, std::string reason) {
        std::string why;
        platform::EntryFacts facts;
        const std::size_t kept = std::min(bytes.size(), league::packet_limit + 1);
        if (!path.empty() && platform::entry_facts(path, facts, why) && facts.size > static_cast<long long>(kept))
            reason += " (" + std::to_string(facts.size) + " bytes; the first " + std::to_string(kept) + " are kept)";
        auto& group = groups_[{link.code, origin.empty() ? "unknown" : origin, reason}];
        if (group.count++ == 0) group.first = name;
        if (kept_ < set_aside_a_run && keep(link, name, bytes.substr(0, league::packet_limit + 1), origin, reason))
            ++kept_;
        else ++group.not_kept;
        if (!path.empty() && !platform::remove_entry(path, why)) group.left_in_box = why;
    }

    void finish() {
        if (finished_) return;
        finished_ = true;
        if (kept_ > 0) prune();
        for (const auto& [key, group] : groups_) {
            const auto& [link, origin, reason] = key;
            std::string line =
                "league: set aside " + (group.count == 1
                                            ? group.first
                                            : std::to_string(group.count) + " packets (the first " + group.first + ")");
            line += " from link " + link + " (origin " + origin + "): " + reason;
            if (group.not_kept > 0) line += "; " + std::to_string(group.not_kept) + " of them not kept";
            if (!group.left_in_box.empty()) line += "; some could not leave the box: " + group.left_in_box;
            tell_sysop(line);
        }
    }

private:
    struct Group {
        std::size_t count = 0, not_kept = 0;
        std::string first, left_in_box;
    };

    bool keep(const league::Link& link, const std::string& name, const std::string& bytes, const std::string& origin,
              const std::string& reason) {
        const std::string aside = open_.folder.set_aside();
        std::string why;
        platform::make_folder(aside, false, why);
        std::string kept = name;
        for (int n = 1; platform::names_anything(aside + "/" + kept); ++n) kept = name + "." + std::to_string(n);
        const std::string target = aside + "/" + kept;
        return write_whole(target, bytes, &why) &&
               write_whole(target + ".why",
                           utc_now() + " from link " + link.code + ", origin " + (origin.empty() ? "unknown" : origin) +
                               ": " + reason + "\n",
                           &why);
    }

    // The oldest kept packets go, with their reasons, past the bound.
    void prune() {
        const std::string aside = open_.folder.set_aside();
        std::vector<std::string> names;
        std::string why;
        if (!platform::folder_names(aside, names, why)) return;
        std::vector<std::pair<long long, std::string>> packets;
        for (const auto& name : names) {
            if (name.ends_with(".why")) continue;
            platform::EntryFacts facts;
            if (platform::entry_facts(aside + "/" + name, facts, why)) packets.push_back({facts.modified, name});
        }
        if (packets.size() <= set_aside_kept) return;
        std::sort(packets.begin(), packets.end());
        for (std::size_t n = 0; n + set_aside_kept < packets.size(); ++n) {
            platform::remove_entry(aside + "/" + packets[n].second, why);
            platform::remove_entry(aside + "/" + packets[n].second + ".why", why);
        }
    }

    OpenLeague& open_;
    std::map<std::tuple<std::string, std::string, std::string>, Group> groups_;
    std::size_t kept_ = 0;
    bool finished_ = false;
};

// A snapshot that acknowledges a claim of this board not acknowledged by
// its board before closes a round trip: from the claim's sending to now.
void note_round_trip(league::LeagueState& s, const std::string& origin) {
    league::Snapshot theirs;
    if (origin == s.board || !league::kept_snapshot(s, origin, theirs)) return;
    auto ack = theirs.acks.find(s.board);
    if (ack == theirs.acks.end()) return;
    auto& trip = s.round_trips[origin];
    for (auto sent = s.claims_sent.rbegin(); sent != s.claims_sent.rend(); ++sent) {
        if (sent->first > ack->second) continue;
        if (sent->first > trip.first) trip = {sent->first, seconds_between(sent->second, utc_now())};
        break;
    }
    if (trip.first == 0) s.round_trips.erase(origin);
}

// A number for a packet this board makes: the clock's milliseconds, never
// below the last, so a league/ restored from a backup, or a board that joins
// again, goes on above anything it sent before.
std::uint64_t next_number(league::LeagueState& s) {
    const auto number =
        std::max<std::uint64_t>(s.next_sequence, static_cast<std::uint64_t>(tool_clock().utc_milliseconds()));
    s.next_sequence = number + 1;
    return number;
}

// The board's secret key, read the first time a run has something to sign.
class RunKey {
public:
    explicit RunKey(const OpenLeague& open) : path_(open.folder.secret_key()) {}
    league::SecretKey* get() {
        if (key_ || failed_) return key_.get();
        auto read = std::make_unique<league::SecretKey>();
        std::string why;
        if (league::read_secret_key(path_, *read, why)) {
            key_ = std::move(read);
        } else {
            failed_ = true;
            tell_sysop("league: cannot use " + path_ + ": " + why);
        }
        return key_.get();
    }

private:
    std::string path_;
    std::unique_ptr<league::SecretKey> key_;
    bool failed_ = false;
};

// What a run sends each link, gathered and written once at its end: a lone
// packet as it is, several in one bundle this board signs, so a hub's run
// writes a file a link whatever the number of boards.
class Outgoing {
public:
    explicit Outgoing(RunKey& key) : key_(key) {}
    RunKey& key() { return key_; }
    void add(const std::string& link, const std::string& bytes) {
        auto& packets = to_[link];
        if (std::find(packets.begin(), packets.end(), bytes) == packets.end()) packets.push_back(bytes);
    }
    // Writes each link's packets into its outbox; false when one could not be.
    bool send(OpenLeague& open) {
        bool sent = true;
        for (const auto& link : open.state.links) {
            auto packets = to_.find(link.code);
            if (packets == to_.end() || packets->second.empty()) continue;
            std::string bytes = packets->second.front(), why;
            if (packets->second.size() > 1) {
                league::SecretKey* signer = key_.get();
                if (!signer) return false;
                bytes = league::bundle_text(open.state.board, next_number(open.state), packets->second);
                bytes += league::signature_line(signer->sign(bytes));
            }
            if (!queue_packet(link, bytes, why)) {
                tell_sysop("league: cannot send to link " + link.code + ": " + why);
                sent = false;
            }
        }
        return sent;
    }

private:
    RunKey& key_;
    std::map<std::string, std::vector<std::string>> to_;
};

// This board saw another sign two versions of one claim: as the witness it
// signs the proof and sends it to every link, which sends it on once.
void send_proof(OpenLeague& open, const league::Proof& proof, Outgoing& out) {
    auto& s = open.state;
    league::SecretKey* key = out.key().get();
    if (!key) return;
    std::string text = league::proof_text(s.board, next_number(s), proof);
    text += league::signature_line(key->sign(text));
    tell_sysop("league: board " + proof.accused + " signed two versions of claim " +
               std::to_string(proof.first.number) + "; neither counts, and the proof goes to every link");
    for (const auto& link : s.links) out.add(link.code, text);
}

// A board on this link that starts afresh (its first snapshot, or its first
// after it joined again: one that names none before it) is sent every realm
// this board holds, so its hall is whole at once rather than as each board
// next exports.
void welcome_if_afresh(const league::LeagueState& s, const league::Link& from, const league::Judgement& judged,
                       Outgoing& out) {
    league::Snapshot theirs;
    if (judged.header.kind != league::PacketKind::snapshot || judged.header.origin != from.code ||
        !league::kept_snapshot(s, from.code, theirs) || theirs.after != 0)
        return;
    for (const auto& [origin, bytes] : s.realms)
        if (origin != from.code) out.add(from.code, bytes);
}

// One packet from link `from`, judged and taken in: what it brings is
// forwarded through `out`; a bundle is opened and each packet in it taken
// alone, named "BUNDLE#k" when it is set aside.
void take_packet(OpenLeague& open, const league::Link& from, const std::string& name, const std::string& path,
                 const std::string& bytes, SetAside& aside, Outgoing& out, bool inside_bundle = false) {
    auto judged = league::import_packet(bytes, open.state, utc_now());
    if (judged.proof) send_proof(open, *judged.proof, out);
    if (judged.verdict == league::Verdict::set_aside) {
        aside.add(from, name, path, bytes, judged.header.origin, judged.reason);
        return;
    }
    if (judged.verdict != league::Verdict::accepted) return;
    if (judged.header.kind == league::PacketKind::bundle) {
        if (inside_bundle) return;  // bundles hold no bundles
        league::Frame frame;
        std::vector<std::string_view> inner;
        std::string problem;
        league::read_frame(bytes, frame, problem);
        league::read_bundle(frame, inner, problem);
        const std::vector<std::string> packets(inner.begin(), inner.end());
        // In the order a box is read: lists first, then each board's packets in turn.
        std::vector<std::pair<std::string, std::size_t>> order;
        for (std::size_t k = 0; k < packets.size(); ++k) {
            league::Frame inner_frame;
            league::read_frame(packets[k], inner_frame, problem);
            order.push_back({league::packet_file_name(inner_frame.header), k});
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return league::read_before(a.first, b.first); });
        for (const auto& [inner_name, k] : order)
            take_packet(open, from, name + "#" + std::to_string(k + 1), {}, packets[k], aside, out, true);
        return;
    }
    note_round_trip(open.state, judged.header.origin);
    welcome_if_afresh(open.state, from, judged, out);
    // Kinds that are not forwarded go from each board's own queue.
    if (!league::kind_row(judged.header.kind).forwarded) return;
    for (const auto& to : open.state.links)
        if (to.code != from.code && to.code != judged.header.origin) out.add(to.code, bytes);
}

// Takes in every packet of a link's inbox. The box files of what was taken
// are removed only once the state is saved (`taken`), so a run stopped
// before that leaves the old state and every packet for the next run.
void import_box(OpenLeague& open, const league::Link& from, Outgoing& out, std::vector<std::string>& taken) {
    SetAside aside(open);
    std::vector<std::string> names;
    std::string why;
    if (!platform::folder_names(from.inbox, names, why)) {
        tell_sysop("league: the inbox of link " + from.code + ", " + from.inbox + ", is not read: " + why);
        return;
    }
    std::erase_if(names, [](const std::string& name) { return !league::named_as_packet(name); });
    // Member lists first, so that a snapshot of a season just begun finds
    // its season; then each board's snapshots in the order they were made.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return league::read_before(a, b); });
    for (const auto& name : names) {
        const std::string path = from.inbox + "/" + name;
        std::string bytes;
        // A packet's 64 KB and a byte, and more only of what says it is a bundle.
        bool read = platform::read_box_file(path, league::packet_limit + 1, bytes, why);
        if (read && bytes.size() > league::packet_limit && bytes.starts_with(league::bundle_header()))
            read = platform::read_box_file(path, league::largest_packet() + 1, bytes, why);
        if (!read) {
            aside.add(from, name, path, {}, {}, why);
            continue;
        }
        take_packet(open, from, name, path, bytes, aside, out);
        // One set aside has left the box already.
        if (platform::names_anything(path)) taken.push_back(path);
    }
}

// The journal's claims of this season join those heard of; the snapshot
// carries those some board has not acknowledged yet, and acknowledges what
// the others claimed.
void carry_claims(const std::string& door_folder, const league::MemberList& list, league::LeagueState& s,
                  league::Snapshot& realm) {
    std::vector<league::Claim> journal;
    std::string bytes, why, problem;
    const std::string path = league::journal_path(door_folder);
    if (platform::names_anything(path)) {
        if (!read_whole(path, bytes, &why) || !league::read_journal(bytes, journal, problem))
            tell_sysop("league: " + path + ": " + (problem.empty() ? why : problem) + "; its claims are not sent");
    }
    const auto disputed = s.disputed.find(s.board);
    for (const auto& claim : journal)
        if (claim.season == list.season && (disputed == s.disputed.end() || !disputed->second.contains(claim.number)))
            s.claims[s.board].emplace(claim.number, claim);
    // What every board heard from lately has acknowledged goes no more; a
    // quiet board holds nobody back, and when it speaks again its own low
    // acknowledgement brings back what it missed, oldest first.
    const std::string now = utc_now();
    bool any_lately = false;
    for (const auto& board : list.boards)
        if (board.active && board.code != s.board && !is_quiet(s, board.code, now)) any_lately = true;
    std::uint64_t acknowledged = UINT64_MAX;
    for (const auto& board : list.boards) {
        if (!board.active || board.code == s.board || (any_lately && is_quiet(s, board.code, now))) continue;
        league::Snapshot theirs;
        std::uint64_t ack = 0;
        if (league::kept_snapshot(s, board.code, theirs))
            if (auto a = theirs.acks.find(s.board); a != theirs.acks.end()) ack = a->second;
        acknowledged = std::min(acknowledged, ack);
    }
    for (const auto& [origin, claims] : s.claims)
        if (origin != s.board && !claims.empty()) realm.acks[origin] = claims.rbegin()->first;
    // As many as fit a packet beside the realm's characters and its
    // acknowledgements (and the signature line), at most claims_carried.
    std::size_t room = league::packet_limit - league::snapshot_text(realm).size() - 256;
    for (const auto& [number, claim] : s.claims[s.board]) {
        if (number <= acknowledged) continue;
        const std::size_t size = league::claim_line(claim).size() + 1;
        if (realm.claims.size() == league::claims_carried || size > room) break;
        room -= size;
        realm.claims.push_back(claim);
    }
    // When each claim first went out, for the round trips; forgotten once
    // every board has acknowledged it.
    for (const auto& claim : realm.claims) s.claims_sent.emplace(claim.number, realm.made);
    std::erase_if(s.claims_sent, [&](const auto& sent) { return sent.first <= acknowledged; });
}

// This board's snapshot, when its realm changed; false when it could not be
// made (the reason told).
bool export_realm(OpenLeague& open, const std::string& door_folder, RunKey& run_key) {
    auto& s = open.state;
    const league::MemberList list = league::current_list(s);
    const league::Board* own = list.board(s.board);
    if (!own || !own->active) return true;  // a retired board sends nothing
    player::RosterFile roster;
    try {
        roster = player::read_roster_file(door_folder + "/" + player::roster_file_name);
    } catch (const platform::DoorError& failure) {
        tell_sysop("league: this board's realm is not exported: " + platform::failure_detail(failure));
        return false;
    }
    league::LeagueState trial = s;  // identities change only with an export
    league::Snapshot realm;
    realm.league = list.league;
    realm.season = list.season;
    realm.origin = s.board;
    realm.sequence = next_number(trial);
    realm.made = utc_now();
    realm.characters = league::realm_characters(roster.slots, trial);
    // A character the game's rules cannot make (a damaged or hand-edited
    // Herodb) stays out: every other board would set the snapshot aside.
    std::erase_if(realm.characters, [](const league::RealmCharacter& c) {
        const std::string why = league::implausible_character(c);
        if (!why.empty()) tell_sysop("league: not exported, as no game makes it: " + why);
        return !why.empty();
    });
    carry_claims(door_folder, list, trial, realm);
    // Each claim is signed once, when it first goes out, and kept so.
    for (auto& claim : realm.claims) {
        if (!claim.signature.empty()) continue;
        league::SecretKey* key = run_key.get();
        if (!key) return false;
        claim.signature = league::claim_signature(*key, s.board, claim);
        trial.claims[s.board][claim.number].signature = claim.signature;
    }
    league::Snapshot previous;
    const bool have_previous = league::kept_snapshot(s, s.board, previous);
    if (have_previous) realm.after = previous.sequence;
    if (!needs_export(have_previous ? &previous : nullptr, realm, s.exported, realm.made)) return true;
    league::SecretKey* key = run_key.get();
    if (!key) return false;
    std::string text = league::snapshot_text(realm);
    text += league::signature_line(key->sign(text));
    // The others judge it by the same rules; one they would set aside is
    // not sent, and this board's hall keeps what theirs show.
    league::Frame frame;
    std::string problem;
    if (!league::read_frame(text, frame, problem) ||
        !league::kind_row(frame.header.kind).body_is_sound(frame, problem)) {
        tell_sysop("league: this board's realm is not exported, the other boards would set it aside: " + problem);
        return false;
    }
    trial.realms[s.board] = text;
    trial.exported = realm.made;
    s = std::move(trial);
    return true;
}

std::vector<std::string> lines_of(const std::vector<player::Event>& events) {
    std::vector<std::string> lines;
    for (const auto& e : events) lines.push_back(player::event_line(e));
    return lines;
}

// This board's chronicle of the days a packet carries, when it holds what
// the last one sent did not; false when it could not be made (the reason told).
bool export_chronicle(OpenLeague& open, const std::string& door_folder, RunKey& run_key) {
    auto& s = open.state;
    if (!player::chronicle_kept(door_folder)) return true;
    const league::MemberList list = league::current_list(s);
    const league::Board* own = list.board(s.board);
    if (!own || !own->active) return true;
    std::vector<player::Event> chronicle;
    try {
        chronicle = player::read_chronicle(door_folder);
    } catch (const platform::DoorError& failure) {
        tell_sysop("league: this board's chronicle is not sent: " + platform::failure_detail(failure));
        return false;
    }
    league::ChroniclePacket packet{
        list.league, list.season, s.board, utc_now(), 0, league::events_to_send(chronicle, chronicle_date("today"))};
    league::ChroniclePacket sent;
    league::Frame frame;
    std::string problem;
    const std::string* held = league::kind_row(league::PacketKind::chronicle).held(s);
    const bool have_sent = held && league::read_frame(*held, frame, problem) &&
                           league::read_chronicle_packet(frame, sent, problem) && sent.season == list.season;
    if (have_sent ? lines_of(sent.events) == lines_of(packet.events) : packet.events.empty()) return true;
    league::SecretKey* key = run_key.get();
    if (!key) return false;
    packet.number = next_number(s);
    std::string text = league::chronicle_packet_text(packet);
    text += league::signature_line(key->sign(text));
    if (!league::read_frame(text, frame, problem) ||
        !league::kind_row(frame.header.kind).body_is_sound(frame, problem)) {
        tell_sysop("league: this board's chronicle is not sent, the other boards would set it aside: " + problem);
        return false;
    }
    s.chronicles[s.board] = text;
    return true;
}

bool write_halls(OpenLeague& open) {
    std::string why;
    bool written = true;
    for (auto [style, extension] :
         {std::pair{HallStyle::text, "txt"}, std::pair{HallStyle::ansi, "ans"}, std::pair{HallStyle::html, "html"}})
        if (!write_whole(open.folder.hall(extension), league_hall(open.state, style), &why)) {
            tell_sysop("league: cannot write " + open.folder.hall(extension) + ": " + why);
            written = false;
        }
    return written;
}

}  // namespace

bool needs_export(const league::Snapshot* previous, const league::Snapshot& now_realm, const std::string& last_exported,
                  const std::string& now) {
    return !previous || !league::same_realm(*previous, now_realm) || last_exported.empty() ||
           seconds_between(last_exported, now) >= a_day;
}

int run_league(const std::string& door_folder) {
    OpenLeague open(door_folder);
    if (!open_league(open)) return 1;
    // A copy: the links stay as they are while their boxes are read.
    const auto links = open.state.links;
    RunKey key(open);
    Outgoing out(key);
    std::vector<std::string> taken;
    for (const auto& link : links) import_box(open, link, out, taken);
    const bool realm_exported = export_realm(open, door_folder, key);
    const bool exported = export_chronicle(open, door_folder, key) && realm_exported;
    each_unsent(open.state, [&](const league::Link& link, const std::string& packet) {
        out.add(link.code, packet);
        return true;
    });
    const bool sent = out.send(open);
    // Sent before the state is saved, which happens once: a run stopped
    // between the two sends the same again, and a duplicate is dropped
    // downstream; one stopped before the save leaves the old state, and
    // every packet in its box for the next run.
    if (!save_league(open)) return 1;
    std::string why;
    for (const auto& path : taken)
        if (!platform::remove_entry(path, why)) tell_sysop("league: cannot remove " + path + " once read: " + why);
    const bool halls = write_halls(open);
    return exported && sent && halls ? 0 : 1;
}

}  // namespace orv::orvdata
