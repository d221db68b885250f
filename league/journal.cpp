#include "league/journal.hpp"

#include <algorithm>
#include <array>

#include "league/packet_frame.hpp"
#include "league/vocabulary.hpp"

namespace orv::league {
namespace {

constexpr std::string_view journal_magic = "orvanth-league-journal 1";
const std::array<std::string, 4> outcome_words = {"tribute-taken", "tribute-paid", "champion-slain", "caller-slain"};

}  // namespace

std::string outcome_word(Outcome outcome) { return outcome_words[static_cast<std::size_t>(outcome)]; }

std::string claim_line(const Claim& c) {
    return c.signature.empty() ? claim_words(c) : claim_words(c) + " " + c.signature;
}

bool same_claim(const Claim& a, const Claim& b) { return claim_words(a) == claim_words(b); }

std::string claim_words(const Claim& c) {
    return "claim " + std::to_string(c.number) + " " + c.season + " " + c.date + " " + c.champion_id + " " +
           escaped(c.champion_name) + " " + c.realm + " " + c.caller_id + " " + escaped(c.caller_name) + " " +
           outcome_word(c.outcome) + " " + std::to_string(c.gold) + " " + std::to_string(c.experience);
}

bool read_claim(const std::vector<std::string_view>& w, Claim& c) {
    if ((w.size() != 12 && w.size() != 13) || w[0] != "claim") return false;
    if (w.size() == 13) {
        std::array<unsigned char, signature_size> signature{};
        if (!signature_from_hex(w[12], signature)) return false;
        c.signature = std::string(w[12]);
    } else {
        c.signature.clear();
    }
    std::int64_t number = 0, gold = 0, experience = 0;
    if (!read_number(w[1], number) || number < 1 || !is_season_id(w[2]) || !is_date(w[3]) || !is_board_code(w[6]) ||
        !unescaped(w[5], c.champion_name) || !unescaped(w[8], c.caller_name) || c.champion_name.empty() ||
        c.champion_name.size() > character_name_limit || c.caller_name.empty() ||
        c.caller_name.size() > character_name_limit || !read_number(w[10], gold) || gold > 32767 ||
        !read_number(w[11], experience) || experience > 32767)
        return false;
    auto outcome = std::find(outcome_words.begin(), outcome_words.end(), w[9]);
    if (outcome == outcome_words.end()) return false;
    // Identities as snapshots hold them: "<board>.<slot>.<generation>".
    for (std::string_view id : {w[4], w[7]})
        if (id.size() < 7 || !is_board_code(id.substr(0, 3)) || id[3] != '.') return false;
    if (w[4].substr(0, 3) != w[6]) return false;
    c.number = static_cast<std::uint64_t>(number);
    c.season = std::string(w[2]);
    c.date = std::string(w[3]);
    c.champion_id = std::string(w[4]);
    c.realm = std::string(w[6]);
    c.caller_id = std::string(w[7]);
    c.outcome = static_cast<Outcome>(outcome - outcome_words.begin());
    c.gold = static_cast<int>(gold);
    c.experience = static_cast<int>(experience);
    return true;
}

bool read_journal(std::string_view bytes, std::vector<Claim>& claims, std::string& problem) {
    claims.clear();
    std::vector<std::vector<std::string_view>> lines;
    if (!bytes.starts_with(std::string(journal_magic) + "\n") ||
        !body_lines(bytes.substr(journal_magic.size() + 1), lines)) {
        problem = "it is not a journal of the league's claims";
        return false;
    }
    for (const auto& words : lines) {
        Claim c;
        if (!read_claim(words, c) || (!claims.empty() && c.number <= claims.back().number)) {
            problem = "claim " + std::to_string(claims.size() + 1) + " is damaged";
            return false;
        }
        claims.push_back(std::move(c));
    }
    return true;
}

std::string journal_text(const std::vector<Claim>& claims) {
    std::string text = std::string(journal_magic) + "\n";
    for (const auto& c : claims) text += claim_line(c) + "\n";
    return text;
}

std::set<std::string> met_on(const std::vector<Claim>& claims, const std::string& date) {
    std::set<std::string> met;
    for (const auto& c : claims)
        if (c.date == date) met.insert(c.champion_id);
    return met;
}

}  // namespace orv::league
