#pragma once
// "orvdata league ...": the sysop's commands of the league of realms.

namespace orv::orvdata {

// argv[0] is "league"; argv[1] the league command.
int league_command(int argc, char** argv);

}  // namespace orv::orvdata
