#pragma once
// The realm's chronicle: one line for each thing that changed another's
// fortune or the realm's story, kept in the door folder's `chronicle` when
// the sysop has made that file. A folder without it plays as ever.

#include <string>
#include <string_view>
#include <vector>

#include "player/player_call.hpp"

namespace orv::player {

enum class Happening {
    entered,        // a new character entered the Great Hall
    slain,          // the subject died; `cause` says of what
    tribute_taken,  // the object paid the subject tribute
    tribute_paid,   // the subject paid the object tribute
    slew,           // the subject slew the object
    slain_by,       // the subject fell upon the object and was slain
    homestead,      // the subject founded a homestead
    level,          // the subject reached level `amount`
    seen,           // the subject's owner was told what happened to him
};

struct Party {
    int level = 0;
    std::string name;   // as the record holds it, trailing blanks cut
    std::string owner;  // the caller who plays him; none for another realm's
};

struct Event {
    std::string date;  // yyyy-mm-dd, the door's local time
    std::string time;  // hh:mm
    Happening kind = Happening::entered;
    Party subject, object;
    std::string realm;  // the object's realm, when he is a champion of another
    std::string cause;  // slain: monster, chest, potion, hunger, thirst
    std::string what;   // slain by a monster: its name
    long long amount = 0;
};

// Days of events a chronicle keeps, and at most this many bytes: older lines
// go when an append finds them.
constexpr int chronicle_days_kept = 30;
constexpr std::size_t chronicle_bytes_kept = 2 << 20;

// A chronicle's dates, yyyy-mm-dd, and their days since 1970-01-01.
std::string date_of_day(long long day);
long long day_of_date(const std::string& date);

std::string chronicle_path(const std::string& door_folder);
bool chronicle_kept(const std::string& door_folder);

std::string event_line(const Event& event);
// False for a line that is none of the chronicle's (damaged, or cut short).
bool read_event_line(const std::string& line, Event& event);
// Every whole line the bytes hold that reads as an event, in file order.
std::vector<Event> read_events(const std::string& bytes);
std::vector<Event> read_chronicle(const std::string& door_folder);
// Only the events that name `owner` as either side's owner (and his marks):
// the other lines are passed over unread, so a caller's entry costs little
// whatever the chronicle holds.
std::vector<Event> read_events_naming(std::string_view bytes, const std::string& owner);
std::vector<Event> read_chronicle_naming(const std::string& door_folder, const std::string& owner);

// The bytes of a chronicle once an event is added to it on `today`: the
// event appended, lines older than the days kept or past the bytes kept
// dropped, a line a crash left unfinished dropped. Used by `append_event`
// only when something is to be dropped.
std::string trimmed_chronicle(const std::string& bytes, const std::string& today);

// Adds one event under the chronicle's lock, dated now, when the folder keeps
// a chronicle and the caller's character is in the hall. Never ends or holds
// up the call: a failure is logged and the event is lost alone.
void record_event(PlayerCall& call, Event event);
// An event of `kind` whose subject is the caller's character, to be filled in.
Event about_caller(PlayerCall& call, Happening kind);
// An event whose subject is the caller's character.
void record_event(PlayerCall& call, Happening kind, const PlayerState* object = nullptr, long long amount = 0,
                  std::string cause = {}, std::string what = {});

Party party_of(const PlayerState& character, const std::string& owner);

}  // namespace orv::player
