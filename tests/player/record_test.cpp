/*
 * Checks the roster file at the level of bytes: a record of 180 bytes, its conversion to and from
 * a PlayerState, and the loading and saving of the whole file. The record tests compare against
 * bytes laid out by hand, so a fault shared by encoder and decoder can't cancel itself out. The
 * Roster tests go through a call and also check that the file survives a failed load.
 */
#include <gtest/gtest.h>

#include "player/numbers.hpp"
#include "player/player_call.hpp"
#include "player/player_record.hpp"
#include "tests/support/harness.hpp"

namespace orv::player {
namespace {

void put16(std::string& bytes, std::size_t offset, int value) {
    // Going through int16 and then uint16 gives the two's complement bits, so the shift below
    // brings in no sign. The low byte goes first: 300 is 0x012C and is stored as 2C 01.
    auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    bytes[offset] = static_cast<char>(v & 0xff);
    bytes[offset + 1] = static_cast<char>(v >> 8);
}

// A record laid out by hand at the file's byte offsets.
std::string fixture_record() {
    // The filler stays visible in bytes 158 to 179, which no field uses.
    std::string bytes(180, '\xAB');
    bytes.replace(0, 40, "ALICE" + std::string(35, ' '));
    bytes.replace(40, 40, "ALICE" + std::string(35, ' '));
    bytes.replace(80, 8, "12-24-19");
    // Two names of 40 and a date of 8 end at 88; the 35 two-byte numbers after them end at 158.
    for (std::size_t offset = 88; offset < 158; offset += 2) put16(bytes, offset, 0);
    put16(bytes, 88, -1);       // home_y
    put16(bytes, 100, 300);     // gold
    put16(bytes, 104, 32767);   // experience
    put16(bytes, 118, 3);       // weapon
    put16(bytes, 134, 7);       // armour, Right Leg
    put16(bytes, 146, 9);       // armour, Abdomen
    put16(bytes, 150, -32768);  // spell_points
    put16(bytes, 156, 4242);    // reserved5
    return bytes;
}

TEST(Record, DecodesFieldsAtTheirOffsets) {
    auto p = decode_record(fixture_record());
    EXPECT_EQ(p.name, "ALICE" + std::string(35, ' '));
    EXPECT_EQ(p.owner_name.size(), 40u);
    EXPECT_EQ(p.last_date, "12-24-19");
    EXPECT_EQ(p.home_y, -1);
    EXPECT_EQ(p.gold, 300);
    EXPECT_EQ(p.experience, 32767);
    EXPECT_EQ(p.weapon, 3);
    EXPECT_EQ(p.armour[0], 7);
    EXPECT_EQ(p.armour[6], 9);
    EXPECT_EQ(p.spell_points, -32768);
    EXPECT_EQ(p.reserved5, 4242);
}

TEST(Record, EncodesBackByteForByteWithZeroUnusedBytes) {
    std::string original = fixture_record();
    std::string encoded = encode_record(decode_record(original));
    ASSERT_EQ(encoded.size(), 180u);
    EXPECT_EQ(encoded.substr(0, 158), original.substr(0, 158));
    // The 22 unused bytes come back as zeros, not as the filler that was read.
    EXPECT_EQ(encoded.substr(158), std::string(22, '\0'));
    EXPECT_EQ(encoded.substr(88, 2), "\xFF\xFF");
    EXPECT_EQ(encoded.substr(100, 2), "\x2C\x01");
}

TEST(Record, TextsArePaddedAndCut) {
    PlayerState p;
    p.name = std::string(45, 'N');
    p.owner_name = "BOB";
    p.last_date = "12-24-1993";
    std::string bytes = encode_record(p);
    EXPECT_EQ(bytes.substr(0, 40), std::string(40, 'N'));
    EXPECT_EQ(bytes.substr(40, 40), "BOB" + std::string(37, ' '));
    // The date is cut like any text, so 1993 shrinks to its first two digits, 19.
    EXPECT_EQ(bytes.substr(80, 8), "12-24-19");
}

TEST(Record, AnyBytesLoadAndSave) {
    std::string bytes(180, '\0');
    // The multiplier is odd, so the 180 bytes all differ and the fields get values of both signs.
    // Loading must neither reject nor tidy them, or the bytes would not come back.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
    auto p = decode_record(bytes);
    EXPECT_EQ(encode_record(p).substr(0, 158), bytes.substr(0, 158));
}

TEST(Store16, RoundsHalvesToEvenAndClamps) {
    struct Case {
        double value;
        int stored;
    } cases[] = {{2.5, 2},         {3.5, 4},         {-2.5, -2},         {0.49, 0},     {40000, 32767},
                 {-40000, -32768}, {32767.4, 32767}, {-32768.6, -32768}, {1e30, 32767}, {-1e30, -32768}};
    for (const auto& c : cases) EXPECT_EQ(store16(c.value), c.stored) << c.value;
    EXPECT_EQ(store16(std::nan("")), 0);
}

TEST(Roster, SlotZeroIsNeverSavedAndLoadedTextsKeepTheirBlanks) {
    test::Harness h;
    h.write_roster({{3, test::character("ALICE", "ALICE", 12, 12)}});
    // The extra bytes after the last record show that saving neither cuts nor rewrites the end of
    // the file.
    std::string before = h.folder.read("Herodb") + "TAIL";
    h.folder.write("Herodb", before);
    auto& call = h.ready_call();
    load_roster(call);
    EXPECT_EQ(call.roster[3].owner_name, "ALICE" + std::string(35, ' '));
    call.roster[0] = test::character("GHOST", "GHOST", 1, 1);
    call.slot = 0;
    save_roster(call);
    EXPECT_EQ(h.folder.read("Herodb"), before);
}

TEST(Roster, ShortFileIsInputPastEndAndLeftAlone) {
    test::Harness h;
    // Ten records of 180 bytes need 1800, so this file is one byte short.
    h.folder.write("Herodb", std::string(1799, 'x'));
    auto& call = h.ready_call();
    EXPECT_EQ(h.run_step([&] { load_roster(call); }), door::ExitStatus::logged_failure);
    EXPECT_EQ(h.folder.read("ERRORS.DOR").substr(0, 11), "Error > 62 ");
    EXPECT_EQ(h.folder.read("Herodb"), std::string(1799, 'x'));
}

TEST(Roster, MissingFileIsFileNotFoundAndNothingIsCreated) {
    test::Harness h;
    h.type("n\r");
    EXPECT_EQ(h.run(), door::ExitStatus::logged_failure);
    EXPECT_EQ(h.folder.read("ERRORS.DOR").substr(0, 11), "Error > 53 ");
    // Opening the roster must not create it, or the next call would find an empty file instead of
    // a missing one.
    EXPECT_FALSE(h.folder.exists("Herodb"));
}

}  // namespace
}  // namespace orv::player
