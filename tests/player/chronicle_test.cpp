// The chronicle's file: its lines read back whatever bytes a name holds, a
// damaged or unfinished line costs only itself, an append under the clock
// of the door keeps the file within its days and bytes, and the caller's
// telling at entry holds at most a screenful.

#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "player/chronicle.hpp"
#include "player/chronicle_words.hpp"
#include "player/while_away.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

using player::Event;
using player::Happening;

Event tribute(const std::string& name, const std::string& owner, long long amount) {
    Event e;
    e.date = "2027-01-02";
    e.time = "14:05";
    e.kind = Happening::tribute_taken;
    e.subject = {3, name, "SUBJECT OWNER"};
    e.object = {1, "VICTIM", owner};
    e.amount = amount;
    return e;
}

TEST(ChronicleFile, EveryFieldReadsBackWhateverItsBytes) {
    for (const std::string name : {"Zo\x89", "A B", "100%", "-", "%2D", "\t\r\n", "\x7f\x01", "  lead", "\xff\xfe"}) {
        Event e = tribute(name, name, 300);
        e.realm = name;
        e.what = name;
        const std::string line = player::event_line(e);
        for (unsigned char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
        Event back;
        ASSERT_TRUE(player::read_event_line(line, back)) << line;
        EXPECT_EQ(back.subject.name, name);
        EXPECT_EQ(back.object.owner, name);
        EXPECT_EQ(back.realm, name);
        EXPECT_EQ(back.what, name);
        EXPECT_EQ(back.amount, 300);
        EXPECT_EQ(player::event_line(back), line);
    }
    Event empty = tribute("", "", 0);
    Event back;
    ASSERT_TRUE(player::read_event_line(player::event_line(empty), back));
    EXPECT_EQ(back.subject.name, "");
}

TEST(ChronicleFile, DamagedOrUnfinishedLinesArePassedOver) {
    const std::string good = player::event_line(tribute("BOB", "ANN", 5));
    std::string bad_escape = good;
    bad_escape.replace(bad_escape.find("BOB"), 3, "%G1");
    const std::string bytes = good + "\n" + "rubbish\n" + bad_escape + "\n" + good.substr(0, good.rfind(' ')) +
                              "\n" +                                           // a field short
                              good + " extra\n" + good.substr(0, 10) + "\n" +  // one more, and a date alone
                              "2027-13-40 25:99" + good.substr(16) + "\n" + good + "\n" + good.substr(0, 30);
    auto events = player::read_events(bytes);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(player::event_line(events[1]), good);
}

// What a caller's entry reads: the lines naming him on either side, and no
// other, however his name looks inside other fields.
TEST(ChronicleFile, ACallersLinesAreFoundAmongTheOthers) {
    Event his = tribute("BOB", "ANN", 5), as_subject = tribute("ANN", "OTHER", 6), others = tribute("ANN", "ANNE", 7);
    as_subject.subject.owner = "ANN";
    others.subject.owner = "ANN B";
    std::string bytes;
    for (const auto& e : {his, others, as_subject, tribute("X", "ANN B", 8)}) bytes += player::event_line(e) + "\n";
    bytes += player::event_line(his).substr(0, 40);  // cut short by a crash
    auto found = player::read_events_naming(bytes, "ANN");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].amount, 5);
    EXPECT_EQ(found[1].amount, 6);
    EXPECT_EQ(player::read_events_naming(bytes, "ANN B").size(), 2u);
    EXPECT_EQ(player::read_events_naming(bytes, "NOBODY").size(), 0u);
}

// A month's chronicle is read a piece at a time: his lines are found
// wherever a piece ends, the one a crash left unfinished not at all.
TEST(ChronicleFile, ACallersLinesAreFoundWhereverThePiecesOfTheFileEnd) {
    TempFolder folder;
    const std::string other = player::event_line(tribute("BOB", "SOMEONE ELSE", 1)) + "\n";
    std::string bytes;
    std::vector<long long> his;
    constexpr std::size_t piece = 64 * 1024;
    while (bytes.size() < 5 * piece) {
        // A line of his across each piece's end, and now and then between.
        const bool across = bytes.size() / piece != (bytes.size() + other.size()) / piece;
        if (across || bytes.size() % 7 == 0) {
            his.push_back(static_cast<long long>(his.size()) + 1);
            bytes += player::event_line(tribute("BOB", "ANN", his.back())) + "\n";
        } else {
            bytes += other;
        }
    }
    bytes += player::event_line(tribute("BOB", "ANN", 999)).substr(0, 60);
    folder.write("chronicle", bytes);
    const auto found = player::read_chronicle_naming(folder.path(), "ANN");
    std::vector<long long> amounts;
    for (const auto& e : found) amounts.push_back(e.amount);
    EXPECT_EQ(amounts, his);
    EXPECT_GE(his.size(), 5u);
}

TEST(ChronicleFile, TrimmingKeepsTheDaysKeptWithinItsBytes) {
    std::string bytes;
    for (int day = 1; day <= 31; ++day) {
        Event e = tribute("BOB", "ANN", day);
        e.date = "2027-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        bytes += player::event_line(e) + "\n";
    }
    bytes += "unfinished";
    auto kept = player::read_events(player::trimmed_chronicle(bytes, "2027-01-31"));
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(player::chronicle_days_kept));
    EXPECT_EQ(kept.front().date, "2027-01-02");
    // Across a year's end, by the calendar.
    EXPECT_EQ(player::read_events(player::trimmed_chronicle(bytes, "2027-02-02")).front().date, "2027-01-04");

    std::string huge;
    Event e = tribute(std::string(40, 'N'), std::string(40, 'O'), 1);
    while (huge.size() < 2 * player::chronicle_bytes_kept) huge += player::event_line(e) + "\n";
    const std::string trimmed = player::trimmed_chronicle(huge, e.date);
    EXPECT_LE(trimmed.size(), player::chronicle_bytes_kept);
    EXPECT_EQ(player::read_events(trimmed).size() * (player::event_line(e).size() + 1), trimmed.size());
}

struct Chronicling : CallFixture {};

TEST_F(Chronicling, AFolderWithoutAChronicleGetsNone) {
    player::record_event(*call, Happening::homestead);
    EXPECT_FALSE(h.folder.exists("chronicle"));
    EXPECT_FALSE(h.folder.exists("chronicle.lock"));
}

TEST_F(Chronicling, AnEventIsDatedByTheDoorsClockAndAnUnfinishedLineMended) {
    const std::string whole = player::event_line(tribute("BOB", "ANN", 5)) + "\n";
    h.folder.write("chronicle", whole + "2027-01-02 14:0");
    h.clock.now = {2027, 1, 3, 9, 7, 0};
    player::record_event(*call, Happening::level, nullptr, 4);
    auto events = player::read_events(h.folder.read("chronicle"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(h.folder.read("chronicle").substr(0, whole.size()), whole);
    EXPECT_EQ(events[1].date, "2027-01-03");
    EXPECT_EQ(events[1].time, "09:07");
    EXPECT_EQ(events[1].subject.name, "HERO");
    EXPECT_EQ(events[1].subject.owner, "JOHN SMITH");
    EXPECT_EQ(player::realm_line(events[1]), "Serf HERO reached level 4.");
    // A caller who plays unrecorded is in no hall and in no chronicle.
    call->slot = 0;
    player::record_event(*call, Happening::homestead);
    EXPECT_EQ(player::read_events(h.folder.read("chronicle")).size(), 2u);
}

// Ten characters who each make twenty events a day, every day for a year:
// the file holds the last days kept and stays under its bytes.
TEST_F(Chronicling, AYearOfTenBusyCharactersStaysWithinItsBounds) {
    h.folder.write("chronicle", "");
    std::size_t largest = 0;
    for (int day = 0; day < 365; ++day) {
        h.clock.now = platform::civil_from_seconds((platform::days_from_civil(2027, 1, 1) + day) * 86400LL + 43200);
        // Only some days are written whole; the rest stand for the same by
        // their first appends, which are the ones that trim.
        const int events = day % 73 == 72 || day >= 330 ? 200 : 2;
        for (int n = 0; n < events; ++n) {
            hero().name = std::string(39, 'A' + static_cast<char>(n % 10));
            player::PlayerState other = hero();
            other.owner_name = std::string(40, 'O');
            player::record_event(*call, Happening::tribute_paid, &other, 1234);
        }
        largest = std::max(largest, h.folder.read("chronicle").size());
    }
    auto events = player::read_events(h.folder.read("chronicle"));
    EXPECT_EQ(events.front().date, "2027-12-02");  // thirty days up to the year's last
    EXPECT_EQ(events.size(), 30u * 200);
    // Some 185 bytes a line at the longest names: 30 days of 200 events is
    // 1.1 MB, under the bytes kept, so the days are the bound that holds.
    EXPECT_LE(largest, player::chronicle_bytes_kept);
    RecordProperty("largest_chronicle_bytes", static_cast<int>(largest));
}

TEST_F(Chronicling, AtEntryACallerIsToldAtMostAScreenful) {
    std::string bytes;
    for (int n = 1; n <= 25; ++n) bytes += player::event_line(tribute("BOB", "JOHN SMITH", n)) + "\n";
    bytes += player::event_line(tribute("BOB", "SOMEONE ELSE", 99)) + "\n";
    h.folder.write("chronicle", bytes);
    std::string told = run("", [](combat::Call& c) { player::tell_while_away(c); });
    EXPECT_EQ(told.substr(0, told.find("01-02")),
              "While thou wert away:\r\n  ... and 7 things more, of older days.\r\n  ");
    EXPECT_NE(told.find("  01-02 14:05  Squire BOB met thee, and thou didst pay 8 gold in tribute.\r\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("pay 7 gold"), std::string::npos);
    EXPECT_EQ(told.find("99"), std::string::npos);
    EXPECT_TRUE(told.ends_with("pay 25 gold in tribute.\r\n\r\n")) << told;
    // Told once: the next entry hears nothing.
    EXPECT_EQ(run("", [](combat::Call& c) { player::tell_while_away(c); }), "");

    // The longest names wrap at the screen's width under the event's words.
    Event long_names = tribute(std::string(40, 'N'), "JOHN SMITH", 32767);
    long_names.subject.level = 10;
    h.folder.write("chronicle", player::event_line(long_names) + "\n");
    told = run("", [](combat::Call& c) { player::tell_while_away(c); });
    EXPECT_EQ(told, "While thou wert away:\r\n  01-02 14:05  Supreme Ruler " + std::string(40, 'N') +
                        " met thee,\r\n               and thou didst pay 32767 gold in tribute.\r\n\r\n");
}

}  // namespace
}  // namespace orv::test
