// The package as the Package.Build test made it with dpkg-buildpackage from
// a copy of this tree: its files, its control fields, lintian's view, and a
// call played with its programs.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/door_call.hpp"
#include "tests/e2e/installed_files.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

TEST(Install, TheDebianPackage) {
    const std::string out = BUILD_DIR "/package";
    std::string deb = output_of("ls '" + out + "'/orvanth_*.deb 2>/dev/null | grep -v dbgsym | head -n 1");
    ASSERT_FALSE(deb.empty()) << "no package in " << out << " (the Package.Build test makes it)";
    deb.pop_back();
    const std::string changes = output_of("ls '" + out + "'/orvanth_*.changes | head -n 1");
    std::vector<std::string> expected = installed_files;
    for (const char* debian : {"usr/share/doc/orvanth/changelog.gz", "usr/share/doc/orvanth/copyright"})
        expected.push_back(debian);
    for (auto& file : expected) {
        if (file == "usr/share/doc/orvanth/README.md") file += ".gz";  // dh compresses the long ones
        // bookworm's dh_installsystemd takes units from /lib/systemd/system.
        if (file.starts_with("usr/lib/systemd/")) file.erase(0, 4);
    }
    std::sort(expected.begin(), expected.end());
    std::string listed = output_of("dpkg-deb -c '" + deb + "' | awk '{print $6}' | grep -v '/$' | sed 's|^./||'");
    EXPECT_EQ(lines_of(listed), expected);
    std::string control = output_of("dpkg-deb -f '" + deb + "' Package Version Section Depends Maintainer");
    EXPECT_NE(control.find("Package: orvanth\n"), std::string::npos);
    EXPECT_NE(control.find("Version: 1.0.0\n"), std::string::npos);
    EXPECT_NE(control.find("Section: games\n"), std::string::npos);
    EXPECT_NE(control.find("libncurses"), std::string::npos);
    EXPECT_EQ(control.find("localhost"), std::string::npos);
    if (run_command("command -v lintian >/dev/null") == 0) {
        // Errors and warnings; the information tags are fixed or overridden.
        std::string tags = output_of("lintian --info --pedantic '" + changes.substr(0, changes.size() - 1) +
                                     "' 2>&1 | grep -v '^N:' | grep -v 'running with root privileges'");
        EXPECT_EQ(tags, "");
    } else {
        std::printf("lintian is not installed: the package was not checked with it\n");
    }

    // The packaged door plays a call.
    test::TempFolder root, folder;
    ASSERT_EQ(run_command("dpkg-deb -x '" + deb + "' '" + root.path() + "'"), 0);
    const std::string games = root.path() + "/usr/games/";
    test::prepare_remote_folder({games + "rosterinit", root.path() + "/usr/share/games/orvanth"}, folder.path());
    test::DoorProcess door(games + "orvdoor", folder.path(), {"1"});
    door.read_until("Do you want color graphics? <Y/N>");
    door.send("n\rpacked\rh\rq\r");
    door.read_until("Command <?CEFHLMQSTV> ");
    door.send("c\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
}

}  // namespace
}  // namespace orv::e2e
