// "orvdata chronicle" as a sysop runs it: a fixed day of the realm's
// chronicle in each form, inside his own header and footer, published into
// his web folder without a file of his written over.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/clock.hpp"
#include "player/chronicle.hpp"
#include "tests/support/door_process.hpp"
#include "tests/support/harness.hpp"

namespace orv::orvdata {
namespace {

using player::Event;
using player::Happening;

Event event(const std::string& date, const std::string& time, Happening kind, const std::string& name) {
    Event e;
    e.date = date;
    e.time = time;
    e.kind = kind;
    e.subject = {1, name, "AN OWNER"};
    return e;
}

std::string chronicle_of(const std::string& date) {
    Event slain = event(date, "09:15", Happening::slain, "<b>BOB\x1b[2J");
    slain.cause = "monster";
    slain.what = "Kobolds";
    Event paid = event(date, "10:02", Happening::tribute_paid, "ANN");
    paid.object = {4, "Zo\x89", "ANOTHER"};
    paid.amount = 120;
    std::string bytes = player::event_line(event("2027-01-01", "23:59", Happening::entered, "OLD")) + "\n";
    for (const auto& e : {event(date, "08:00", Happening::entered, "ANN"), slain, paid})
        bytes += player::event_line(e) + "\n";
    return bytes + player::event_line(event(date, "11:00", Happening::seen, "ANN")) + "\n";
}

std::string run(const std::string& arguments, int* status = nullptr) {
    test::TempFolder out;
    int code = test::run_command(ORVDATA_PATH " " + arguments + " > " + out.file("out") + " 2>&1");
    if (status) *status = code;
    return out.read("out");
}

const std::string text_day =
    "The Chronicle of Orvanth, 01-02-2027\r\n\r\n"
    "08:00  Serf ANN entered the Great Hall.\r\n"
    "09:15  Serf <b>BOB?[2J was slain by wandering Kobolds.\r\n"
    "10:02  Serf ANN paid Knight Zo\x89 120 gold in tribute.\r\n";

TEST(ChronicleBulletin, ADayInEachForm) {
    test::TempFolder door;
    door.write("chronicle", chronicle_of("2027-01-02"));
    EXPECT_EQ(run("chronicle " + door.path() + " --day 2027-01-02"), text_day);
    EXPECT_EQ(run("chronicle " + door.path() + " --day 01-02-2027"), text_day);
    EXPECT_EQ(run("chronicle --ansi " + door.path() + " --day 2027-01-02"),
              "\x1b[36;40mThe Chronicle of Orvanth, 01-02-2027\x1b[0m\r\n\r\n"
              "\x1b[33;40m08:00\x1b[0m  \x1b[37;40mSerf ANN entered the Great Hall.\x1b[0m\r\n"
              "\x1b[33;40m09:15\x1b[0m  \x1b[37;40mSerf <b>BOB?[2J was slain by wandering Kobolds.\x1b[0m\r\n"
              "\x1b[33;40m10:02\x1b[0m  \x1b[37;40mSerf ANN paid Knight Zo\x89 120 gold in tribute.\x1b[0m\r\n");
    // A line of the longest names wraps at 79 columns, under the text.
    Event longest = event("2027-01-04", "12:00", Happening::tribute_taken, std::string(40, 'N'));
    longest.subject.level = 10;
    longest.object = {10, std::string(40, 'M'), "X"};
    longest.amount = 9830;
    door.write("chronicle", player::event_line(longest) + "\n");
    EXPECT_EQ(run("chronicle " + door.path() + " --day 2027-01-04"),
              "The Chronicle of Orvanth, 01-04-2027\r\n\r\n12:00  Supreme Ruler " + std::string(40, 'M') +
                  " paid Supreme\r\n       Ruler " + std::string(40, 'N') + " 9830 gold in tribute.\r\n");
    door.write("chronicle", chronicle_of("2027-01-02"));
    EXPECT_EQ(run("chronicle " + door.path() + " --day 2027-01-05"),
              "The Chronicle of Orvanth, 01-05-2027\r\n\r\nNothing was chronicled this day.\r\n");

    // The sysop's own header and footer hold the day; his bytes stay his.
    door.write("header.html", "<html><body class=\"mine\">\n");
    door.write("footer.html", "<p>my footer</p></body></html>\n");
    EXPECT_EQ(run("chronicle --html " + door.path() + " --day 2027-01-02"),
              "<html><body class=\"mine\">\n"
              "<section class=\"orvanth-chronicle\">\n<h2>The Chronicle of Orvanth, 01-02-2027</h2>\n<ul>\n"
              "<li><time>08:00</time> Serf ANN entered the Great Hall.</li>\n"
              "<li><time>09:15</time> Serf &lt;b&gt;BOB?[2J was slain by wandering Kobolds.</li>\n"
              "<li><time>10:02</time> Serf ANN paid Knight Zo? 120 gold in tribute.</li>\n"
              "</ul>\n</section>\n"
              "<p>my footer</p></body></html>\n");
}

TEST(ChronicleBulletin, RefusalsAndTheWaysToBeginOne) {
    test::TempFolder door;
    int status = 0;
    EXPECT_EQ(run("chronicle " + door.path(), &status),
              "orvdata: " + door.path() + " keeps no chronicle; begin one with: orvdata chronicle --begin " +
                  door.path() + "\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(run("chronicle --begin " + door.path(), &status),
              "orvdata: " + door.path() + "/chronicle begun; the door chronicles what happens from its next call\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(door.read("chronicle"), "");
    door.write("chronicle", chronicle_of("2027-01-02"));
    EXPECT_EQ(run("chronicle --begin " + door.path(), &status),
              "orvdata: " + door.path() + " keeps its chronicle already\n");
    EXPECT_EQ(door.read("chronicle"), chronicle_of("2027-01-02"));
    for (const char* day : {"2027-02-30", "tomorrow", "02-30-2027", "2027-1-2"}) {
        EXPECT_EQ(run("chronicle " + door.path() + " --day " + day, &status),
                  std::string("orvdata: --day ") + day + ": a day is today, yesterday, yyyy-mm-dd or mm-dd-yyyy\n");
        EXPECT_EQ(status, 1);
    }
    run("chronicle --ansi --html " + door.path(), &status);
    EXPECT_EQ(status, 2);

    test::TempFolder parent;
    run("setup " + parent.file("door") + " --chronicle --data " SAMPLE_BUILT, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(parent.read("door/chronicle"), "");
}

TEST(ChronicleBulletin, PublishingWritesTodaysAndYesterdaysBesideTheSysopsOwnFiles) {
    platform::SystemClock clock;
    auto now = clock.local_now();
    long long today = platform::days_from_civil(now.year, now.month, now.day);
    auto iso = [](long long day) {
        auto t = platform::civil_from_seconds(day * 86400);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
        return std::string(text);
    };
    test::TempFolder door, web;
    door.write("chronicle", chronicle_of(iso(today - 1)));
    web.write("chronicle.css", "body { color: red }\n");
    web.write("footer.html", "<footer>mine</footer></body></html>\n");
    int status = 0;
    EXPECT_EQ(run("chronicle " + door.path() + " --publish " + web.path(), &status), "");
    ASSERT_EQ(status, 0);
    EXPECT_NE(web.read("chronicle-yesterday.txt").find("Serf ANN entered the Great Hall.\r\n"), std::string::npos);
    EXPECT_NE(web.read("chronicle-today.txt").find("Nothing was chronicled this day."), std::string::npos);
    EXPECT_NE(web.read("chronicle-yesterday.ans").find("\x1b[37;40mSerf ANN entered"), std::string::npos);
    const std::string page = web.read("chronicle-yesterday.html");
    EXPECT_NE(page.find("<link rel=\"stylesheet\" href=\"chronicle.css\">"), std::string::npos);
    EXPECT_NE(page.find("<meta name=\"viewport\""), std::string::npos);
    EXPECT_NE(page.find(web.read("chronicle-yesterday-fragment.html")), std::string::npos);
    EXPECT_TRUE(page.ends_with("<footer>mine</footer></body></html>\n"));
    EXPECT_EQ(web.read("chronicle.css"), "body { color: red }\n");
    EXPECT_EQ(web.read("footer.html"), "<footer>mine</footer></body></html>\n");
    EXPECT_FALSE(web.exists("header.html"));
}

}  // namespace
}  // namespace orv::orvdata
