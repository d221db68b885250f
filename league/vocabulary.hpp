#pragma once
// The words the league's formats are made of, in one place: board codes,
// numbers, seasons, dates and times, FTN addresses, public keys, character
// identities, the limits of names, the escaping of names, and the one way
// text is cut into lines and words. The frame, the snapshot, the member
// list, the journal and the state all read and write with these.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::league {

inline constexpr std::size_t league_name_limit = 40;
inline constexpr std::size_t character_name_limit = 40;
inline constexpr std::size_t board_name_limit = 40;

// A board's code: three digits, 100 to 999.
bool is_board_code(std::string_view text);
// A whole number of at most 18 digits, with a leading "-" where `negative`.
bool read_number(std::string_view text, std::int64_t& value, bool negative = false);
// The same, of no sign, as the counters of the state are.
bool read_unsigned(std::string_view text, std::uint64_t& value);
// A date as the door keeps it, "mm-dd-yyyy".
bool is_date(std::string_view text);
// A season's id and a time as a snapshot holds them, "2026-12-21T12:00:00Z".
bool is_season_id(std::string_view text);
// An echomail area's tag: 1 to 35 capital letters, digits, '.', '-' or '_'.
bool is_echo_area(std::string_view text);
bool is_utc_time(std::string_view text);
// Seconds since 1970 of such a time; 0 for any other text.
long long utc_seconds_of(std::string_view time);
// An FTN address as binkd takes it: zone:net/node[.point][@domain].
bool is_ftn_address(std::string_view text);
// An ed25519 public key as 64 lower-case hex digits.
bool is_public_key(std::string_view text);
// A character's identity, "<origin>.<slot 1-10>.<generation>", of `origin`.
bool is_character_id(std::string_view id, std::string_view origin);

// Names are DOS bytes, and the league's text is plain ASCII whatever they
// hold: a byte outside 0x21..0x7e (the blank included) or a percent sign
// travels as "%XX", so every word of a line is one field.
std::string escaped(std::string_view bytes);
// False when `text` holds a byte that an escaped word never holds, or a "%"
// not followed by two upper-case hex digits.
bool unescaped(std::string_view text, std::string& bytes);

// The next line of `text` from `at`, without its LF; false at the end or when
// the line has no LF.
bool next_line(std::string_view text, std::size_t& at, std::string_view& line);
// A line's words at single blanks; false when a word is empty (two blanks
// in a row, or a blank at either end).
bool line_words(std::string_view line, std::vector<std::string_view>& words);
// Every line's words, as line_words cuts them; false when a line is not
// whole or not words.
bool body_lines(std::string_view body, std::vector<std::vector<std::string_view>>& lines);

// The three lines a board's packets open their body with, "league NAME",
// "season ID" and "made TIME", and back from a body's first lines (at least
// three of them) with the problem their readers name.
std::string league_season_made(const std::string& league, const std::string& season, const std::string& made);
bool read_league_season_made(const std::vector<std::vector<std::string_view>>& lines, std::string& league,
                             std::string& season, std::string& made, std::string& problem);

}  // namespace orv::league
