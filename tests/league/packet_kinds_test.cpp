// The packet-kind table as the frame, the boxes and the queues read it.

#include <gtest/gtest.h>

#include <algorithm>

#include "league/packet_frame.hpp"
#include "league/packet_kinds.hpp"

namespace orv::league {
namespace {

TEST(PacketKinds, EveryRowIsReadAsItIsWritten) {
    for (auto row = kinds_begin(); row != kinds_end(); ++row) {
        SCOPED_TRACE(std::string(row->word));
        // Pointers are compared, not words, so two rows sharing one word would fail here: the
        // lookup can give back only one of them.
        EXPECT_EQ(kind_named(row->word), row);
        EXPECT_EQ(&kind_row(row->kind), row);
        const PacketHeader header{row->kind, "101", 42};
        // The text is a header and a signature line with nothing between, so a packet without a
        // body must still be read as a frame.
        const std::string text = header_text(header) + signature_line({});
        Frame frame;
        std::string problem;
        ASSERT_TRUE(read_frame(text, frame, problem)) << problem;
        EXPECT_EQ(frame.header.kind, row->kind);
        EXPECT_EQ(frame.header.origin, "101");
        EXPECT_EQ(frame.header.number, 42u);
        const std::string name = packet_file_name(header);
        EXPECT_EQ(kind_of_file(name), row) << name;
        EXPECT_TRUE(named_as_packet(name));
        // A packet's name must match from its first character to its last: a tail after the suffix
        // or a letter before "orv-" rules it out.
        EXPECT_FALSE(named_as_packet(name + ".part")) << name;
        EXPECT_FALSE(named_as_packet("x" + name)) << name;
    }
    EXPECT_EQ(packet_file_name({PacketKind::snapshot, "101", 42}), "orv-101-42.snap");
    // A list's name carries "list" where a snapshot's carries its origin, so the 101 given here
    // does not show in it.
    EXPECT_EQ(packet_file_name({PacketKind::members, "101", 7}), "orv-list-7.list");
    EXPECT_EQ(kind_named("notice"), nullptr);
    for (const char* name : {"orv-.snap", ".snap", "orv-101-1.snap~", "binkd.bsy", "orv-101-1.SNAP"})
        EXPECT_FALSE(named_as_packet(name)) << name;
}

TEST(PacketKinds, ABoxIsReadListsFirstThenEachBoardInTheOrderItsPacketsWereMade) {
    std::vector<std::string> names = {"orv-102-10.snap", "orv-101-9.snap",   "orv-list-3.list",
                                      "orv-101-10.snap", "orv-list-12.list", "orv-102-2.snap"};
    // Numbers must be compared as numbers: as plain text "orv-101-10.snap" would come before
    // "orv-101-9.snap", and a board's packets would be read out of turn.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return read_before(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"orv-list-3.list", "orv-list-12.list", "orv-101-9.snap",
                                               "orv-101-10.snap", "orv-102-2.snap", "orv-102-10.snap"}));
}

// What each link is sent of a kind: the held packet, by the link's own counter.
TEST(PacketKinds, EachQueuedKindNamesWhatThisBoardHoldsForItsLinks) {
    LeagueState state;
    state.board = "101";
    state.members = "list bytes";
    state.realms["101"] = "own snapshot";
    state.realms["102"] = "another's";
    Link link;
    link.snapshot_queued = 4;
    link.list_queued = 9;
    EXPECT_EQ(*kind_row(PacketKind::snapshot).held(state), "own snapshot");
    EXPECT_EQ(*kind_row(PacketKind::members).held(state), "list bytes");
    // The row holds a pointer to a member of Link; the counters differ, 4 and 9, so rows with
    // theirs swapped would fail.
    EXPECT_EQ(link.*kind_row(PacketKind::snapshot).queued, 4u);
    EXPECT_EQ(link.*kind_row(PacketKind::members).queued, 9u);
    // Board 102's realm is still held, so null shows that it is never offered in place of the
    // board's own.
    state.realms.erase("101");
    EXPECT_EQ(kind_row(PacketKind::snapshot).held(state), nullptr);
    EXPECT_TRUE(kind_row(PacketKind::snapshot).forwarded);
    EXPECT_FALSE(kind_row(PacketKind::members).forwarded);
}

}  // namespace
}  // namespace orv::league
