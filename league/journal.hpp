#pragma once
// league/journal: what befell the champions of other realms on this board,
// one claim a meeting, numbered upwards (by the minute it was made, or one
// above the last). The door adds a claim under the
// journal's lock; orvdata exports the claims with the board's snapshot.
//
//   claim <number> <season> <date> <champion id> <champion name> <realm>
//         <caller id> <caller name> <outcome> <gold> <experience>   (one line)
//
// In a snapshot and in the state each claim carries a thirteenth word, its
// board's signature (128 hex digits), so that two versions of one number
// prove on their own, anywhere, that its board signed both.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv::league {

enum class Outcome { tribute_taken, tribute_paid, champion_slain, caller_slain };

struct Claim {
    std::uint64_t number = 0;
    std::string season, date, champion_id, champion_name, realm, caller_id, caller_name;
    Outcome outcome = Outcome::tribute_taken;
    int gold = 0, experience = 0;
    std::string signature;  // 128 hex digits; empty in the journal
    bool operator==(const Claim&) const = default;
};

std::string outcome_word(Outcome outcome);
// A claim as a line (without its LF), its signature last where it has one,
// and back; false for a line that is not one.
std::string claim_line(const Claim& claim);
// The claim's twelve words alone: what its board signs.
std::string claim_words(const Claim& claim);
// Whether two claims say the same, whatever their signatures.
bool same_claim(const Claim& a, const Claim& b);
bool read_claim(const std::vector<std::string_view>& words, Claim& claim);

// The journal's claims; false with the reason when it is not a journal.
bool read_journal(std::string_view bytes, std::vector<Claim>& claims, std::string& problem);
std::string journal_text(const std::vector<Claim>& claims);

// The champions met on `date`, by identity.
std::set<std::string> met_on(const std::vector<Claim>& claims, const std::string& date);

}  // namespace orv::league
