#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <deque>
#include <map>

#include "tests/support/door_process.hpp"
#include "tests/support/harness.hpp"
#include "tools/orvdata/map_source.hpp"
#include "tools/orvdata/monster_source.hpp"

namespace orv::orvdata {
namespace {

std::string rows_text(std::vector<std::string> rows) {
    std::string text;
    for (const auto& row : rows) text += row + "\n";
    return text;
}

std::vector<std::string> blank_rows(char fill = ' ') { return std::vector<std::string>(100, std::string(100, fill)); }

struct Checked {
    CheckResult result;
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const auto& p : result.errors) texts.push_back(p.text());
        return texts;
    }
};

Checked check(const std::vector<std::string>& world_rows, const std::vector<std::string>& dungeon_rows,
              const std::string& world_text = "") {
    Checked checked;
    auto world = read_map_source("world.txt", world_text.empty() ? rows_text(world_rows) : world_text, checked.result);
    auto dungeon = read_map_source("dungeon.txt", rows_text(dungeon_rows), checked.result);
    if (checked.result.errors.empty()) check_world(world, dungeon, checked.result);
    return checked;
}

TEST(Orvdata, Refusals) {
    auto world = blank_rows(), dungeon = blank_rows(':');
    EXPECT_TRUE(check(world, dungeon).result.errors.empty());

    auto short_line = world;
    short_line[4].pop_back();
    EXPECT_EQ(check(short_line, dungeon).errors(), std::vector<std::string>{"world.txt:5: has 99 codes, not 100"});

    auto few_lines = world;
    few_lines.pop_back();
    EXPECT_EQ(check(few_lines, dungeon).errors(), std::vector<std::string>{"world.txt: has 99 lines, not 100"});

    auto control = world;
    control[6][7] = '\t';
    EXPECT_EQ(check(control, dungeon).errors(),
              std::vector<std::string>{"world.txt:7:8: byte 9 would not show on a caller's screen"});
    auto high = world;
    high[0][0] = '\xC4';
    EXPECT_EQ(check(high, dungeon).errors(),
              std::vector<std::string>{"world.txt:1:1: byte 196 would not show on a caller's screen"});

    auto entrance = world;
    entrance[29][39] = 'D';
    EXPECT_EQ(check(entrance, dungeon).errors(),
              std::vector<std::string>{
                  "world.txt:30:40: Dungeon entrance without an Exit 'e' at the same cell of dungeon.txt"});
    auto exit_only = dungeon;
    exit_only[29][39] = 'e';
    EXPECT_EQ(check(world, exit_only).errors(),
              std::vector<std::string>{
                  "dungeon.txt:30:40: Exit without a Dungeon entrance 'D' at the same cell of world.txt"});
    EXPECT_TRUE(check(entrance, exit_only).result.errors.empty());

    auto blocked = world;
    blocked[14][19] = '^';
    EXPECT_EQ(
        check(blocked, dungeon).errors(),
        std::vector<std::string>{"world.txt:15:20: impassable cell in the start area (rows and columns 10 to 20)"});
    blocked[14][19] = ' ';
    blocked[20][20] = '^';  // just outside
    EXPECT_TRUE(check(blocked, dungeon).result.errors.empty());
}

TEST(Orvdata, UnknownPrintableCodesOnlyWarn) {
    auto world = blank_rows(), dungeon = blank_rows(':');
    world[50][50] = 'Z';
    auto checked = check(world, dungeon);
    EXPECT_TRUE(checked.result.errors.empty());
    ASSERT_EQ(checked.result.warnings.size(), 1u);
    EXPECT_EQ(checked.result.warnings[0].text(),
              "world.txt:51:51: code 'Z' is not in the tile alphabet; it is impassable");
    world[15][15] = 'Z';
    EXPECT_EQ(check(world, dungeon).result.errors.size(), 1u);
}

TEST(Orvdata, CarriageReturnsAreLineEnds) {
    std::string text;
    for (int r = 0; r < 100; ++r) text += std::string(100, ' ') + "\r\n";
    auto checked = check({}, blank_rows(':'), text);
    EXPECT_TRUE(checked.result.errors.empty());
}

int run(const std::string& command) { return WEXITSTATUS(std::system(command.c_str())); }

TEST(Orvdata, BuildsTheSampleWorldAndShowsItAgain) {
    test::TempFolder out;
    ASSERT_EQ(run(ORVDATA_PATH " build " SAMPLE_SOURCE " " + out.path() + " 2>/dev/null"), 0);
    EXPECT_EQ(out.read("map.dat").size(), 10000u);
    EXPECT_EQ(out.read("dun1.dat").size(), 10000u);
    ASSERT_EQ(run(ORVDATA_PATH " show " + out.file("map.dat") + " > " + out.file("shown.txt")), 0);
    test::TempFolder source;
    source.write("world.txt", out.read("shown.txt"));
    ASSERT_EQ(run(ORVDATA_PATH " show " + out.file("dun1.dat") + " > " + source.file("dungeon.txt")), 0);
    test::TempFolder again;
    ASSERT_EQ(run(ORVDATA_PATH " build " + source.path() + " " + again.path() + " 2>/dev/null"), 0);
    EXPECT_EQ(again.read("map.dat"), out.read("map.dat"));
}

// Sources and files of any size: a few lines of problems, and only the bytes
// that are printed are read.
TEST(Orvdata, AnySizeOfFileCostsAFewLines) {
    test::TempFolder source, out;
    source.write("dungeon.txt", rows_text(blank_rows(':')));
    // Just under the limit: every byte is a problem (and the row and line
    // counts two more), twenty are shown.
    source.write("world.txt", std::string((1 << 20) - 1, 'x'));
    ASSERT_EQ(run(ORVDATA_PATH " build " + source.path() + " " + out.path() + " 2> " + out.file("err.txt")), 1);
    std::string report = out.read("err.txt");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 21);
    EXPECT_NE(report.find(source.file("world.txt") + ": 1048557 more problems not shown\n"), std::string::npos);

    // Far larger than any world: refused in one line, without reading it all.
    {
        std::ofstream big(source.file("world.txt"), std::ios::binary | std::ios::trunc);
        std::string block(1 << 20, 'x');
        for (int n = 0; n < 50; ++n) big << block;
    }
    ASSERT_EQ(run(ORVDATA_PATH " build " + source.path() + " " + out.path() + " 2> " + out.file("err.txt")), 1);
    report = out.read("err.txt");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_NE(report.find("far larger than any source file can be"), std::string::npos);

    // A player file with a sparse tail of a gigabyte: only its records are read.
    test::TempFolder door;
    door.write("Herodb", test::roster_bytes({{1, test::character("HERO", "JOHN SMITH", 10, 10)}}));
    ASSERT_EQ(::truncate(door.file("Herodb").c_str(), 1L << 30), 0);
    ASSERT_EQ(run(ORVDATA_PATH " roster " + door.file("Herodb") + " > " + out.file("hall.txt")), 0);
    EXPECT_NE(out.read("hall.txt").find("HERO"), std::string::npos);
    ASSERT_EQ(::truncate(door.file("Herodb").c_str(), 1L << 30), 0);
    door.write("map.dat", std::string(10000, 'W'));
    ASSERT_EQ(::truncate(door.file("map.dat").c_str(), 1L << 30), 0);
    ASSERT_EQ(run(ORVDATA_PATH " show " + door.file("map.dat") + " > " + out.file("map.txt")), 0);
    EXPECT_EQ(out.read("map.txt"), rows_text(blank_rows('W')));
}

// The files the tool reads and writes on a real system: a FIFO or a device
// given as a file is refused at once, and a link left beside an output is
// never written through.
TEST(Orvdata, OddFilesAreRefusedAndLinksNeverFollowed) {
    test::TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0644), 0);
    EXPECT_EQ(run(ORVDATA_PATH " show " + folder.file("pipe") + " 2>/dev/null"), 1);
    EXPECT_EQ(run(ORVDATA_PATH " show /dev/zero 2>/dev/null"), 1);

    folder.write("victim", "keep me");
    for (const char* name : {"map.dat.orvdata-new", "dun1.dat.orvdata-new", "mon.dat.orvdata-new"})
        ASSERT_EQ(::symlink(folder.file("victim").c_str(), folder.file(name).c_str()), 0);
    ASSERT_EQ(::symlink(folder.file("victim").c_str(), folder.file("map.dat").c_str()), 0);
    ASSERT_EQ(run(ORVDATA_PATH " build " SAMPLE_SOURCE " " + folder.path() + " 2>/dev/null"), 0);
    EXPECT_EQ(folder.read("victim"), "keep me");
    EXPECT_EQ(folder.read("map.dat").size(), 10000u);
    struct stat info {};
    ASSERT_EQ(::lstat(folder.file("map.dat").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_NE(run("ls -A " + folder.path() + " | grep -q '^[.]orvdata-'"), 0) << "a temporary file was left";
}

// Each refusal names the file and says why, in one line, with status 1.
TEST(Orvdata, EachRefusalSaysWhy) {
    test::TempFolder folder, data, sources;
    folder.write("Herodb", std::string(1800, ' '));
    folder.write("map.dat", "");
    sources.write("world.txt", rows_text(blank_rows()));
    ASSERT_EQ(run(ORVDATA_PATH " build " SAMPLE_SOURCE " " + data.path() + " 2>/dev/null"), 0);
    data.write("mon.dat", "TOO SHORT");
    struct Case {
        std::string words, says;
    } cases[] = {
        {"show " + folder.file("Herodb"),
         folder.file("Herodb") + " is not a data file orvdata shows (map.dat, dun1.dat or mon.dat)"},
        {"show " + folder.file("map.dat"), folder.file("map.dat") + " is empty"},
        {"show " + folder.file("dun1.dat"), "cannot read " + folder.file("dun1.dat") + ": No such file or directory"},
        {"roster " + folder.file("none"), "cannot read " + folder.file("none") + ": No such file or directory"},
        {"build " + sources.path() + " " + folder.path(),
         "cannot read " + sources.file("dungeon.txt") + ": No such file or directory"},
        {"setup --data " + data.path() + " " + folder.file("new"),
         data.file("mon.dat") + " is not a data file the game can play: 9 bytes, where the game reads 2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(test::output_of(ORVDATA_PATH " " + c.words + " 2>&1; echo \"#$?\""), "orvdata: " + c.says + "\n#1\n");
    }
    EXPECT_FALSE(folder.exists("new"));
}

TEST(Orvdata, SampleWorldUsesEveryTileCode) {
    test::TempFolder out;
    ASSERT_EQ(run(ORVDATA_PATH " build " SAMPLE_SOURCE " " + out.path()), 0);
    std::string all = out.read("map.dat") + out.read("dun1.dat");
    for (char code : std::string(" ?W^):-*AaMmHTC@BD$edstp")) EXPECT_NE(all.find(code), std::string::npos) << code;
}

// Steps from the middle of the start area to the nearest cell of each place,
// walking only where a step may go and not through other places.
std::map<char, int> steps_to_places(const std::vector<std::string>& rows) {
    std::map<std::pair<int, int>, int> distance{{{15, 15}, 0}};
    std::deque<std::pair<int, int>> queue{{15, 15}};
    std::map<char, int> found;
    const std::string places = "HTC@BD$e";
    while (!queue.empty()) {
        auto [y, x] = queue.front();
        queue.pop_front();
        char tile = rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
        if (distance[{y, x}] > 0 && places.find(tile) != std::string::npos) {
            found.emplace(tile, distance[{y, x}]);
            continue;
        }
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int ny = y + dy, nx = x + dx;
                if (ny < 1 || ny > 100 || nx < 1 || nx > 100 || distance.count({ny, nx})) continue;
                if (impassable(rows[static_cast<std::size_t>(ny - 1)][static_cast<std::size_t>(nx - 1)])) continue;
                distance[{ny, nx}] = distance[{y, x}] + 1;
                queue.push_back({ny, nx});
            }
    }
    return found;
}

TEST(Orvdata, EveryPlaceOfTheSampleWorldIsNearTheStart) {
    std::ifstream in(SAMPLE_SOURCE "/world.txt");
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 100u);
    auto found = steps_to_places(rows);
    for (char place : std::string("HTC$DB")) {
        ASSERT_TRUE(found.count(place)) << place;
        EXPECT_LE(found[place], 30) << place;
    }
}

TEST(Orvdata, MonsterRefusals) {
    auto check_monsters = [](const std::string& text) {
        CheckResult result;
        read_monster_source("monsters.txt", text, result);
        std::vector<std::string> errors;
        for (const auto& p : result.errors) errors.push_back(p.text());
        return errors;
    };
    std::string hundred;
    for (int n = 1; n <= 100; ++n) hundred += "Beast " + std::to_string(n) + "\n";
    EXPECT_TRUE(check_monsters("# level 1\n" + hundred).empty());
    EXPECT_EQ(check_monsters(hundred + "Extra\n"),
              std::vector<std::string>{"monsters.txt: has 101 names, not 100 (ten for each level 1 to 10)"});
    std::string lines = hundred;
    lines.replace(0, 7, "A name of twenty-one!");  // 21 bytes
    EXPECT_EQ(check_monsters(lines),
              std::vector<std::string>{"monsters.txt:1: name has 21 bytes, at most 20 fit in mon.dat"});
    lines = hundred;
    lines.replace(0, 7, "Be\tast");
    EXPECT_EQ(check_monsters(lines),
              std::vector<std::string>{"monsters.txt:1:3: byte 9 would not show on a caller's screen"});
    lines = hundred;
    lines.replace(0, 7, "   ");
    EXPECT_EQ(check_monsters(lines), std::vector<std::string>{"monsters.txt:1: a monster needs a name"});
}

TEST(Orvdata, BuildsTheSampleMonstersAndShowsThemByLevel) {
    test::TempFolder out;
    ASSERT_EQ(run(ORVDATA_PATH " build " SAMPLE_SOURCE " " + out.path()), 0);
    std::string bytes = out.read("mon.dat");
    ASSERT_EQ(bytes.size(), 2000u);
    EXPECT_EQ(bytes.substr(0, 20), "Giant Rat           ");
    ASSERT_EQ(run(ORVDATA_PATH " show " + out.file("mon.dat") + " > " + out.file("shown.txt")), 0);
    std::string shown = out.read("shown.txt");
    EXPECT_TRUE(shown.starts_with("# level 1\nGiant Rat\n"));
    EXPECT_NE(shown.find("\n# level 10\n"), std::string::npos);
    test::TempFolder source;
    std::string world;
    for (int r = 0; r < 100; ++r) world += std::string(100, ' ') + "\n";
    source.write("world.txt", world);
    source.write("dungeon.txt", world);
    source.write("monsters.txt", shown);
    test::TempFolder again;
    ASSERT_EQ(run(ORVDATA_PATH " build " + source.path() + " " + again.path()), 0);
    EXPECT_EQ(again.read("mon.dat"), bytes);
}

}  // namespace
}  // namespace orv::orvdata
