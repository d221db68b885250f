// What a board makes of each packet that reaches it: a table of bad inputs,
// each set aside or dropped with its reason and nothing else changed, and
// the packets that count.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "league/board_keys.hpp"
#include "league/importer.hpp"
#include "league/chronicle_packet.hpp"
#include "league/member_list.hpp"
#include "league/plausible.hpp"
#include "league/proof.hpp"
#include "league/signed_claims.hpp"
#include "league/snapshot.hpp"

namespace orv::league {
namespace {

const std::string now = "2026-12-21T12:00:00Z";

struct Keys {
    std::unique_ptr<SecretKey> secret = std::make_unique<SecretKey>();
    std::string public_key;
    Keys() {
        std::string text;
        make_key_pair(text, public_key);
        secret_key_from_text(text, *secret);
    }
};

// A claim of board 102's journal: one of its callers took tribute from a
// champion of `realm`.
Claim claim(std::uint64_t number, const std::string& champion, const std::string& realm) {
    return {number,    "S1",     "12-21-2026",           champion, "ARTHUR", realm,
            "102.1.1", "GAWAIN", Outcome::tribute_taken, 25,       100,      {}};
}

std::string signed_by(const Keys& keys, std::string text) { return text + signature_line(keys.secret->sign(text)); }

// A snapshot as its board sends it: each claim signed, then the packet.
std::string snapshot_by(const Keys& keys, Snapshot s) {
    for (auto& c : s.claims)
        if (c.signature.empty()) c.signature = claim_signature(*keys.secret, s.origin, c);
    return signed_by(keys, snapshot_text(s));
}

RealmCharacter knight(const std::string& id, const std::string& name) {
    RealmCharacter c;
    c.id = id;
    c.name = name;
    c.level = 3;
    c.experience = 2500;
    c.gold = 120;
    c.bank_gold = 300;
    c.strength = 40;
    c.dexterity = 30;
    c.constitution = 35;
    c.hit_points = 20;
    c.weapon = 2;
    return c;
}

// Board 101 receives; 102 and 103 are members, 103 retired; 101 coordinates.
struct Importer : ::testing::Test {
    Keys coordinator, b102, b103, stranger;
    MemberList list;
    LeagueState state;

    void SetUp() override {
        list = {"Test League",
                "S1",
                "101",
                4,
                {{"101", "2:5020/101", "Board A", coordinator.public_key, true},
                 {"102", "2:5020/102", "Board B", b102.public_key, true},
                 {"103", "2:5020/103", "Board C", b103.public_key, false}},
                {},
                {}};
        state.board = "101";
        state.coordinator_key = coordinator.public_key;
        state.members = signed_by(coordinator, member_list_text(list));
        state.heard["102"].last = 5;
        state.heard["102"].when = now;
    }
    Snapshot snapshot(std::uint64_t sequence = 6) const {
        Snapshot s{"Test League", "S1", "102", "2026-12-21T11:00:00Z", sequence, {knight("102.1.1", "GAWAIN")}, {}, {}};
        s.characters.push_back(knight("102.2.3", "Sir \x8e blanks"));
        return s;
    }
    std::string packet(const std::function<void(Snapshot&)>& change = {}, const Keys* keys = nullptr) const {
        Snapshot s = snapshot();
        if (change) change(s);
        return snapshot_by(keys ? *keys : b102, s);
    }
};

TEST_F(Importer, ASoundSnapshotBecomesItsBoardsRealm) {
    const std::string bytes = packet();
    auto judged = import_packet(bytes, state, now);
    EXPECT_EQ(judged.verdict, Verdict::accepted) << judged.reason;
    EXPECT_EQ(state.realms.at("102"), bytes);
    EXPECT_EQ(state.heard.at("102").last, 6u);
    // Read back, the names come as they were, DOS bytes and blanks included.
    Frame frame;
    Snapshot back;
    std::string problem;
    ASSERT_TRUE(read_frame(bytes, frame, problem));
    ASSERT_TRUE(read_snapshot(frame, back, problem)) << problem;
    EXPECT_EQ(back.characters, snapshot().characters);
    // One that never came, named by the next as the one before it, is missing.
    Snapshot nine = snapshot(9);
    nine.after = 8;
    auto later = import_packet(snapshot_by(b102, nine), state, now);
    EXPECT_EQ(later.verdict, Verdict::accepted);
    EXPECT_EQ(state.heard.at("102").missing, 1u);
}

// A claim counts once, by its origin and number, however often it comes.
TEST_F(Importer, AClaimIsKeptOnceHoweverOftenItArrives) {
    auto with_claims = [&](std::uint64_t sequence, std::vector<Claim> claims) {
        Snapshot s = snapshot(sequence);
        s.claims = std::move(claims);
        return snapshot_by(b102, s);
    };
    ASSERT_EQ(import_packet(with_claims(6, {claim(1, "101.1.1", "101")}), state, now).verdict, Verdict::accepted);
    ASSERT_EQ(
        import_packet(with_claims(7, {claim(1, "101.1.1", "101"), claim(2, "101.2.1", "101")}), state, now).verdict,
        Verdict::accepted);
    ASSERT_EQ(import_packet(with_claims(8, {}), state, now).verdict, Verdict::accepted);  // both acknowledged
    ASSERT_EQ(state.claims.at("102").size(), 2u);
    EXPECT_EQ(state.claims.at("102").at(2).number, 2u);
    LeagueState back;
    std::string problem;
    ASSERT_TRUE(read_state(state_text(state), back, problem)) << problem;
    EXPECT_TRUE(same_claim(back.claims.at("102").at(1), claim(1, "101.1.1", "101")));
    EXPECT_EQ(back.claims.at("102").at(1).signature.size(), 128u);  // kept as its board signed it
}

TEST_F(Importer, BadPacketsAreSetAsideOrDroppedAndChangeNothing) {
    const std::string good = packet();
    std::string tampered = good;
    tampered[tampered.find("GAWAIN")] = 'H';
    std::string eleven = packet([](Snapshot& s) {
        s.characters.clear();
        for (int i = 1; i <= 11; ++i)
            s.characters.push_back(knight("102." + std::to_string(i % 10 + 1) + "." + std::to_string(i), "K"));
    });
    MemberList newer = list;
    newer.serial = 5;
    MemberList older = list;
    older.serial = 3;
    struct Case {
        const char* what;
        std::string bytes;
        Verdict verdict;
        const char* reason;
    } cases[] = {
        {"a tampered byte", tampered, Verdict::set_aside, "signature does not verify"},
        {"signed by another board's key", packet({}, &b103), Verdict::set_aside, "signature does not verify"},
        {"signed by a stranger", packet({}, &stranger), Verdict::set_aside, "signature does not verify"},
        {"another season", packet([](Snapshot& s) { s.season = "S0"; }), Verdict::set_aside, "season S0"},
        {"another league", packet([](Snapshot& s) { s.league = "Other"; }), Verdict::set_aside, "another league"},
        {"a replay", packet([](Snapshot& s) { s.sequence = 5; }), Verdict::dropped, ""},
        {"an older one", packet([](Snapshot& s) { s.sequence = 2; }), Verdict::dropped, ""},
        {"this board's own, come back", packet([](Snapshot& s) { s.origin = "101"; }, &coordinator), Verdict::dropped,
         ""},
        {"cut short", good.substr(0, good.size() / 2), Verdict::set_aside, "middle of a line"},
        {"cut at a line's end", good.substr(0, good.find("end\n")), Verdict::set_aside, "no signature"},
        {"larger than a packet", good + std::string(packet_limit, '#'), Verdict::set_aside, "larger"},
        {"a board not in the list", packet([](Snapshot& s) { s.origin = "104"; }, &stranger), Verdict::set_aside,
         "not an active board"},
        {"a retired board", packet([](Snapshot& s) { s.origin = "103"; }, &b103), Verdict::set_aside,
         "not an active board"},
        {"garbage",
         "\x7f"
         "ELF\x02\x01\x01",
         Verdict::set_aside, "bytes a packet never holds"},
        {"text but not a packet", "hello\n", Verdict::set_aside, "not a league packet"},
        {"empty", "", Verdict::set_aside, "empty"},
        {"a level no character reaches", packet([](Snapshot& s) { s.characters[0].level = 5000; }), Verdict::set_aside,
         "level"},
        {"negative gold", packet([](Snapshot& s) { s.characters[0].gold = -1; }), Verdict::set_aside, "gold"},
        {"a weapon beyond the grades", packet([](Snapshot& s) { s.characters[0].weapon = 11; }), Verdict::set_aside,
         "weapon"},
        {"a name of 41 bytes", packet([](Snapshot& s) { s.characters[0].name = std::string(41, 'N'); }),
         Verdict::set_aside, "name"},
        {"eleven characters", eleven, Verdict::set_aside, "more than ten"},
        {"an identity of another board", packet([](Snapshot& s) { s.characters[0].id = "101.1.1"; }),
         Verdict::set_aside, "identity"},
        {"two with one identity", packet([](Snapshot& s) { s.characters[1].id = s.characters[0].id; }),
         Verdict::set_aside, "share one identity"},
        {"a member list not signed by the coordinator", signed_by(b102, member_list_text(newer)), Verdict::set_aside,
         "not signed by the coordinator"},
        {"a member list of a lower serial", signed_by(coordinator, member_list_text(older)), Verdict::dropped, ""},
        {"the same member list again", state.members, Verdict::dropped, ""},
        {"a claim naming a board not in the league",
         packet([](Snapshot& s) { s.claims.push_back(claim(1, "104.1.1", "104")); }), Verdict::set_aside,
         "not in the league"},
        {"a claim about its own realm", packet([](Snapshot& s) { s.claims.push_back(claim(1, "102.1.1", "102")); }),
         Verdict::set_aside, "claim"},
        {"claims out of order", packet([](Snapshot& s) {
             s.claims.push_back(claim(2, "101.1.1", "101"));
             s.claims.push_back(claim(1, "101.1.1", "101"));
         }),
         Verdict::set_aside, "claim"},
    };
    for (const auto& c : cases) {
        LeagueState before = state;
        auto judged = import_packet(c.bytes, state, now);
        EXPECT_EQ(judged.verdict, c.verdict) << c.what << ": " << judged.reason;
        EXPECT_NE(judged.reason.find(c.reason), std::string::npos) << c.what << ": " << judged.reason;
        EXPECT_EQ(state_text(state), state_text(before)) << c.what << " changed the state";
        state = before;
    }
}

TEST_F(Importer, ANewerMemberListRetiresRealmsAndANewSeasonEmptiesThem) {
    ASSERT_EQ(import_packet(packet(), state, now).verdict, Verdict::accepted);
    state.slots.push_back({1, 4, "ARTHUR", false, 900, 0});

    MemberList retired = list;
    retired.serial = 5;
    retired.board("102")->active = false;
    auto judged = import_packet(signed_by(coordinator, member_list_text(retired)), state, now);
    EXPECT_EQ(judged.verdict, Verdict::accepted) << judged.reason;
    EXPECT_FALSE(state.realms.contains("102"));
    EXPECT_EQ(state.slots[0].season_began, 0u);

    MemberList season = retired;
    season.serial = 6;
    season.season = "S2";
    season.board("102")->active = true;
    ASSERT_EQ(import_packet(signed_by(coordinator, member_list_text(season)), state, now).verdict, Verdict::accepted);
    EXPECT_EQ(current_list(state).season, "S2");
    // The characters there when the season began are left out of it.
    EXPECT_EQ(state.slots[0].season_began, 4u);
    // A snapshot of the old season is set aside now.
    EXPECT_EQ(import_packet(snapshot_by(b102, snapshot(7)), state, now).verdict, Verdict::set_aside);
}

TEST(LeagueState, ReadsBackWhatItWroteAndRefusesWhatItDidNot) {
    LeagueState s;
    s.board = "101";
    s.coordinator_key = std::string(64, 'a');
    s.next_sequence = 7;
    s.exported = "2026-12-21T12:00:00Z";
    s.links.push_back({"102", "2:5020/102@fidonet", "/var/spool/ftn/orvanth/102/out", "/a b/in", 3, 2});
    s.slots.push_back({2, 3, "SIR \x8e", true, 1200, 1});
    s.hear("102", 4, "2026-12-21T12:00:00Z", 0);
    s.hear("102", 9, "2026-12-21T13:00:00Z", 8);
    s.members = "orvanth-league 1\nkind members\n";
    s.realms["102"] = "a packet\nwith lines\n";
    const std::string text = state_text(s);
    LeagueState back;
    std::string problem;
    ASSERT_TRUE(read_state(text, back, problem)) << problem;
    EXPECT_EQ(state_text(back), text);
    EXPECT_EQ(back.heard.at("102").missing, 1u);
    for (std::size_t cut : {std::size_t{0}, text.size() / 3, text.size() - 1})
        EXPECT_FALSE(read_state(text.substr(0, cut), back, problem)) << cut;
    EXPECT_FALSE(read_state(text + "x\n", back, problem));
}

}  // namespace
}  // namespace orv::league

namespace orv::league {
namespace {

// Each snapshot names the one before it: one that never came is missing,
// and no more once it comes late; a board starting afresh names none.
TEST(Heard, ALateArrivalIsNoLongerMissing) {
    LeagueState state;
    for (auto [n, after] : {std::pair<std::uint64_t, std::uint64_t>{100, 0}, {500, 400}, {800, 700}, {900, 800}})
        state.hear("102", n, now, after);
    EXPECT_EQ(state.heard["102"].missing, 2u);  // 400 and 700
    using Gaps = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    EXPECT_EQ(state.heard["102"].gaps, (Gaps{{400, 400}, {700, 700}}));
    EXPECT_TRUE(state.heard_late("102", 700));
    EXPECT_FALSE(state.heard_late("102", 700));  // once only
    EXPECT_FALSE(state.heard_late("102", 650));
    EXPECT_FALSE(state.heard_late("103", 400));
    state.hear("102", 5000, now, 0);  // joined again: nothing known missing
    const auto& h = state.heard["102"];
    EXPECT_EQ(h.missing, 1u);
    EXPECT_EQ(h.gaps, (Gaps{{400, 400}}));
}

}  // namespace
}  // namespace orv::league

namespace orv::league {
namespace {

// Cheats signed with a member's own key: each is set aside with its reason,
// and nothing of it is counted.
TEST_F(Importer, WhatNoGameMakesIsSetAsideThoughSignedByItsBoard) {
    auto claims_of = [](std::vector<Claim> claims) { return [claims](Snapshot& s) { s.claims = claims; }; };
    std::vector<Claim> ten_a_day, eleven_a_day;
    for (int n = 1; n <= 11; ++n) {
        Claim c =
            claim(static_cast<std::uint64_t>(n), "101." + std::to_string(n % 10 + 1) + "." + std::to_string(n), "101");
        (n <= 10 ? ten_a_day : eleven_a_day).push_back(c);
        if (n <= 10) eleven_a_day.push_back(c);
    }
    Claim future = claim(1, "101.1.1", "101");
    future.date = "12-22-2026";
    Claim huge = claim(100000000000000000ULL, "101.1.1", "101");
    // The snapshot was made at 2026-12-21T11:00:00Z, minute 29,964,180 of UTC.
    Claim ahead = claim(29964180 + 11, "101.1.1", "101");
    Claim long_id = claim(1, "101.1.123456789012345678901", "101");
    Claim of_nobody = claim(1, "101.1.1", "101");
    of_nobody.caller_id = "103.1.1";
    Claim own_realm = claim(1, "102.1.1", "102");
    struct Case {
        const char* what;
        std::function<void(Snapshot&)> change;
        const char* reason;
    } cases[] = {
        {"one champion met twice on one date", claims_of({claim(1, "101.1.1", "101"), claim(2, "101.1.1", "101")}),
         "meets 101.1.1 a second time on 12-21-2026"},
        {"more than ten claims on one date", claims_of(eleven_a_day), "more than 10 claims on 12-21-2026"},
        {"a date after the snapshot", claims_of({future}), "dated after the snapshot"},
        {"a number no season reaches", claims_of({huge}), "numbered past the minute of the snapshot"},
        {"a number past the snapshot's minute", claims_of({ahead}), "numbered past the minute of the snapshot"},
        {"an identity longer than the format", claims_of({long_id}), "not of another realm"},
        // The snapshot's reader knows a claim of another board's caller already.
        {"a caller of another board", claims_of({of_nobody}), "not one of its board's"},
        {"a champion of its own realm", claims_of({own_realm}), "not one of its board's"},
        {"level 1639 with strength 15",
         [](Snapshot& s) {
             s.characters[0].level = 1639;
             s.characters[0].strength = 15;
             s.characters[0].constitution = 20;
             s.characters[0].hit_points = 20;
         },
         "level 1639 is not what his attributes give"},
        {"every value 32767 and constitution 0",
         [](Snapshot& s) {
             auto& c = s.characters[0];
             c.level = 1639;
             c.experience = c.gold = c.bank_gold = c.strength = c.dexterity = c.hit_points = 32767;
             c.constitution = 0;
         },
         "more hit points than his constitution allows"},
        {"alive at -32768 hit points", [](Snapshot& s) { s.characters[0].hit_points = -32768; },
         "lives with no hit points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueState before = state;
        auto judged = import_packet(packet(c.change), state, now);
        EXPECT_EQ(judged.verdict, Verdict::set_aside);
        EXPECT_NE(judged.reason.find(c.reason), std::string::npos) << judged.reason;
        EXPECT_EQ(state_text(state), state_text(before));
    }
    // A claim dated before its season's first day, which the list names.
    {
        MemberList begun = list;
        begun.began = "12-22-2026";
        begun.serial = 5;
        LeagueState later = state;
        later.members = signed_by(coordinator, member_list_text(begun));
        Snapshot s = snapshot();
        s.made = "2026-12-23T11:00:00Z";
        s.claims = {claim(1, "101.1.1", "101")};
        auto early = import_packet(snapshot_by(b102, s), later, now);
        EXPECT_EQ(early.verdict, Verdict::set_aside);
        EXPECT_NE(early.reason.find("dated before its season began on 12-22-2026"), std::string::npos) << early.reason;
    }
    // Ten a date, each champion once, is what a board's game may make.
    auto judged = import_packet(packet(claims_of(ten_a_day)), state, now);
    EXPECT_EQ(judged.verdict, Verdict::accepted) << judged.reason;
    // A later snapshot cannot add an eleventh for that date.
    Claim eleventh = claim(11, "101.1.99", "101");
    Snapshot seventh = snapshot(7);
    seventh.claims = {eleventh};
    judged = import_packet(snapshot_by(b102, seventh), state, now);
    EXPECT_EQ(judged.verdict, Verdict::set_aside);
    EXPECT_NE(judged.reason.find("more than 10 claims"), std::string::npos) << judged.reason;
    EXPECT_EQ(state.claims.at("102").size(), 10u);
}

}  // namespace
}  // namespace orv::league

namespace orv::league {
namespace {

// Claims about characters no kept realm holds count nowhere; of them only
// the newest hundred an origin stay, whatever a member signs.
TEST_F(Importer, ClaimsAboutNoOneAreKeptWithinTheirBound) {
    std::uint64_t number = 0, sequence = 6;
    for (int day = 1; day <= 15; ++day) {
        Snapshot s = snapshot(sequence++);
        char date[16];
        std::snprintf(date, sizeof date, "11-%02d-2026", day);
        for (int slot = 1; slot <= 10; ++slot) {
            Claim c = claim(++number, "101." + std::to_string(slot) + ".9", "101");
            c.date = date;
            s.claims.push_back(c);
        }
        ASSERT_EQ(import_packet(snapshot_by(b102, s), state, now).verdict, Verdict::accepted);
    }
    const auto& kept = state.claims.at("102");
    EXPECT_EQ(kept.size(), claims_about_no_one_kept);
    EXPECT_EQ(kept.begin()->first, 51u);  // the newest hundred of 150
    EXPECT_EQ(kept.rbegin()->first, 150u);
}

}  // namespace
}  // namespace orv::league

namespace orv::league {
namespace {

// A board that signs two versions of one claim is proven to have, by
// whichever board sees both; the proof travels, and neither version counts
// anywhere once it has, so every hall agrees.
TEST_F(Importer, ARewrittenClaimIsProvenAndCountsNowhere) {
    auto with_claim = [&](std::uint64_t sequence, Outcome outcome) {
        Snapshot s = snapshot(sequence);
        Claim c = claim(1, "101.1.1", "101");
        c.outcome = outcome;
        s.claims = {c};
        return snapshot_by(b102, s);
    };
    LeagueState elsewhere = state;  // a board that never got the first version
    ASSERT_EQ(import_packet(with_claim(6, Outcome::tribute_taken), state, now).verdict, Verdict::accepted);
    ASSERT_EQ(import_packet(with_claim(7, Outcome::champion_slain), elsewhere, now).verdict, Verdict::accepted);
    ASSERT_EQ(elsewhere.claims.at("102").size(), 1u);

    auto rewritten = import_packet(with_claim(7, Outcome::champion_slain), state, now);
    EXPECT_EQ(rewritten.verdict, Verdict::set_aside);
    EXPECT_NE(rewritten.reason.find("rewrites claim 1 of board 102"), std::string::npos) << rewritten.reason;
    EXPECT_TRUE(rewritten.noted);
    ASSERT_TRUE(rewritten.proof);
    EXPECT_TRUE(state.claims["102"].empty());
    EXPECT_TRUE(state.disputed.at("102").contains(1));

    // The witness (board 101, here the coordinator's key) signs the proof.
    Keys& witness = coordinator;
    const std::string proof = signed_by(witness, proof_text("101", 900, *rewritten.proof));
    LeagueState other = elsewhere;
    other.board = "103";  // any board but the witness takes it in
    auto taken = import_packet(proof, other, now);
    EXPECT_EQ(taken.verdict, Verdict::accepted) << taken.reason;
    EXPECT_TRUE(other.claims["102"].empty());
    EXPECT_EQ(import_packet(proof, other, now).verdict, Verdict::dropped);  // once
    // A later copy of either version counts no more.
    EXPECT_EQ(import_packet(with_claim(8, Outcome::tribute_taken), other, now).verdict, Verdict::accepted);
    EXPECT_TRUE(other.claims["102"].empty());
    LeagueState back;
    std::string problem;
    ASSERT_TRUE(read_state(state_text(other), back, problem)) << problem;
    EXPECT_TRUE(back.disputed.at("102").contains(1));
}

TEST_F(Importer, AProofThatProvesNothingIsSetAside) {
    state.board = "103";  // the proofs' witness is 101, the coordinator
    Claim first = claim(1, "101.1.1", "101"), second = first;
    second.gold = 30;
    first.signature = claim_signature(*b102.secret, "102", first);
    second.signature = claim_signature(*b102.secret, "102", second);
    Claim forged = second;
    forged.signature = claim_signature(*stranger.secret, "102", second);
    Claim tampered = second;
    tampered.gold = 31;  // changed after it was signed
    struct Case {
        const char* what;
        Proof proof;
        const char* reason;
    } cases[] = {
        {"a version the accused never signed", {"102", first, forged}, "proves nothing"},
        {"a version changed after signing", {"102", first, tampered}, "proves nothing"},
        {"one version twice", {"102", first, first}, "not two signed versions"},
        {"another number",
         {"102", first,
          [&] {
              Claim c = second;
              c.number = 2;
              c.signature = claim_signature(*b102.secret, "102", c);
              return c;
          }()},
         "not two signed versions"},
        {"a board of no league", {"109", first, second}, "no board of the league"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueState before = state;
        auto judged = import_packet(signed_by(coordinator, proof_text("101", 900, c.proof)), state, now);
        EXPECT_EQ(judged.verdict, Verdict::set_aside);
        EXPECT_NE(judged.reason.find(c.reason), std::string::npos) << judged.reason;
        EXPECT_EQ(state_text(state), state_text(before));
    }
    // A witness that is no board of the league, and a sound proof.
    EXPECT_EQ(import_packet(signed_by(stranger, proof_text("101", 901, {"102", first, second})), state, now).verdict,
              Verdict::set_aside);
    EXPECT_EQ(import_packet(signed_by(coordinator, proof_text("101", 902, {"102", first, second})), state, now).verdict,
              Verdict::accepted);
    // A claim whose signature is not its board's sets its snapshot aside.
    Snapshot s = snapshot(6);
    s.claims = {tampered};
    auto judged = import_packet(signed_by(b102, snapshot_text(s)), state, now);
    EXPECT_EQ(judged.verdict, Verdict::set_aside);
    EXPECT_NE(judged.reason.find("signature does not verify"), std::string::npos) << judged.reason;
}

}  // namespace
}  // namespace orv::league

namespace orv::league {
namespace {

player::Event chronicled(const std::string& date, player::Happening kind, const std::string& name) {
    player::Event e;
    e.date = date;
    e.time = "10:00";
    e.kind = kind;
    e.subject = {3, name, ""};
    return e;
}

// A board's chronicle is judged as its snapshots are: signed by an active
// member, of this league and season, and only what its game makes; a later
// one replaces the one before, and an older one changes nothing.
TEST_F(Importer, AChronicleHoldsOnlyWhatItsBoardsGameMakes) {
    auto chronicle = [&](std::uint64_t number, const std::function<void(ChroniclePacket&)>& change = {},
                         const Keys* keys = nullptr) {
        ChroniclePacket p{"Test League", "S1", "102", "2026-12-21T11:00:00Z", number, {}};
        p.events.push_back(chronicled("2026-12-21", player::Happening::entered, "GAWAIN"));
        if (change) change(p);
        return signed_by(keys ? *keys : b102, chronicle_packet_text(p));
    };
    auto judged = import_packet(chronicle(8), state, now);
    ASSERT_EQ(judged.verdict, Verdict::accepted) << judged.reason;
    EXPECT_EQ(state.chronicles.at("102"), chronicle(8));
    EXPECT_EQ(import_packet(chronicle(7), state, now).verdict, Verdict::dropped);
    EXPECT_EQ(state.chronicles.at("102"), chronicle(8));

    auto add = [](player::Event e) { return [e](ChroniclePacket& p) { p.events.push_back(e); }; };
    player::Event told = chronicled("2026-12-21", player::Happening::seen, "GAWAIN");
    player::Event owned = chronicled("2026-12-21", player::Happening::entered, "GAWAIN");
    owned.subject.owner = "JOHN SMITH";
    player::Event unknown_cause = chronicled("2026-12-21", player::Happening::slain, "GAWAIN");
    unknown_cause.cause = "dragonfire";
    player::Event rich = chronicled("2026-12-21", player::Happening::tribute_paid, "GAWAIN");
    rich.object = {1, "BORS", ""};
    rich.amount = 999999;
    player::Event alone = chronicled("2026-12-21", player::Happening::slew, "GAWAIN");
    player::Event long_name = chronicled("2026-12-21", player::Happening::entered, std::string(41, 'N'));
    std::vector<player::Event> a_busy_day(chronicle_events_a_day,
                                          chronicled("2026-12-21", player::Happening::level, "GAWAIN"));
    struct Case {
        const char* what;
        std::function<void(ChroniclePacket&)> change;
        const char* reason;
    } cases[] = {
        {"who was told", add(told), "tells who was told"},
        {"a caller's name", add(owned), "names a caller"},
        {"a death of no cause the game has", add(unknown_cause), "cause is none the game has"},
        {"a tribute no purse holds", add(rich), "more than the game pays"},
        {"a slaying of no one", add(alone), "other character is missing"},
        {"a name longer than the game keeps", add(long_name), "longer than the game keeps"},
        {"an event days before its packet", add(chronicled("2026-12-01", player::Happening::entered, "GAWAIN")),
         "outside the days a chronicle carries"},
        {"more events in a day than a game makes",
         [&](ChroniclePacket& p) { p.events.insert(p.events.end(), a_busy_day.begin(), a_busy_day.end()); },
         "more events of 2026-12-21"},
        {"another season", [](ChroniclePacket& p) { p.season = "S0"; }, "another league or season"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueState before = state;
        judged = import_packet(chronicle(9, c.change), state, now);
        EXPECT_EQ(judged.verdict, Verdict::set_aside);
        EXPECT_NE(judged.reason.find(c.reason), std::string::npos) << judged.reason;
        EXPECT_EQ(state_text(state), state_text(before));
    }
    // Signed by another key, or by a retired board.
    EXPECT_EQ(import_packet(chronicle(9, {}, &stranger), state, now).verdict, Verdict::set_aside);
    ChroniclePacket retired{"Test League", "S1", "103", "2026-12-21T11:00:00Z", 9, {}};
    EXPECT_EQ(import_packet(signed_by(b103, chronicle_packet_text(retired)), state, now).verdict, Verdict::set_aside);
    // What a board's own chronicle sends: the days carried, no owners, no
    // marks of who was told, nothing its game could not make.
    player::Event mine = chronicled("2026-12-21", player::Happening::entered, "GAWAIN");
    mine.subject.owner = "JOHN SMITH";
    auto sent = events_to_send({chronicled("2026-12-18", player::Happening::entered, "OLD"), mine, told, unknown_cause},
                               "2026-12-21");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].subject.owner, "");
    EXPECT_EQ(sent[0].subject.name, "GAWAIN");
}

}  // namespace
}  // namespace orv::league

namespace orv::league {
namespace {

// A meeting takes the season from the member list's line without reading
// the list whole; it is the season the list says, and none without one.
TEST_F(Importer, TheSeasonOfTheListIsReadFromItsLine) {
    EXPECT_EQ(current_season(state), "S1");
    EXPECT_EQ(current_season(state), current_list(state).season);
    MemberList named = list;
    named.league = "season S9";  // a league's name holds no line's end
    named.season = "S2";
    state.members = signed_by(coordinator, member_list_text(named));
    EXPECT_EQ(current_season(state), "S2");
    state.members.clear();
    EXPECT_EQ(current_season(state), "");
}

}  // namespace
}  // namespace orv::league
