#pragma once
// What an install holds, for the tests of cmake --install and of the package.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace orv::e2e {

inline const std::vector<std::string> installed_files = {
    "usr/games/orvdata",
    "usr/games/orvdoor",
    "usr/games/rosterinit",
    "usr/lib/systemd/system/orvanth-chronicle.service",
    "usr/lib/systemd/system/orvanth-chronicle.timer",
    "usr/lib/systemd/system/orvanth-league-check.service",
    "usr/lib/systemd/system/orvanth-league-group.service",
    "usr/lib/systemd/system/orvanth-league-poll.service",
    "usr/lib/systemd/system/orvanth-league.service",
    "usr/lib/systemd/system/orvanth-league.timer",
    "usr/lib/systemd/system/orvanth-web.service",
    "usr/lib/systemd/system/orvanth.socket",
    "usr/lib/systemd/system/orvanth@.service",
    "usr/libexec/orvanth/orvanth-guest",
    "usr/libexec/orvanth/orvanth-web-guest",
    "usr/libexec/orvanth/orvanth-web-server",
    "usr/libexec/orvanth/orvdata-as-service",
    "usr/share/doc/orvanth/README.md",
    "usr/share/doc/orvanth/examples/binkd/board.cfg",
    "usr/share/doc/orvanth/examples/binkd/hub.cfg",
    "usr/share/doc/orvanth/examples/enigma/menu.hjson",
    "usr/share/doc/orvanth/examples/magicka/doors.ini",
    "usr/share/doc/orvanth/examples/magicka/menu.txt",
    "usr/share/doc/orvanth/examples/magicka/orvanth.sh",
    "usr/share/doc/orvanth/examples/mystic/orvanth.txt",
    "usr/share/doc/orvanth/examples/nginx/orvanth.conf",
    "usr/share/doc/orvanth/examples/synchronet/install-xtrn.ini",
    "usr/share/doc/orvanth/examples/world/dungeon.txt",
    "usr/share/doc/orvanth/examples/world/monsters.txt",
    "usr/share/doc/orvanth/examples/world/world.txt",
    "usr/share/doc/orvanth/examples/wwiv/orvanth.txt",
    "usr/share/games/orvanth/dun1.dat",
    "usr/share/games/orvanth/map.dat",
    "usr/share/games/orvanth/mon.dat",
    "usr/share/games/orvanth/web/index.html",
    "usr/share/games/orvanth/web/orvanth.js",
    "usr/share/games/orvanth/web/xterm.css",
    "usr/share/man/man6/orvdata.6.gz",
    "usr/share/man/man6/orvdoor.6.gz",
    "usr/share/man/man6/rosterinit.6.gz",
};

// The lines of a listing, sorted, empty ones left out.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace orv::e2e
