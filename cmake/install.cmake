# cmake --install (which debian/rules runs too): the programs, the sample
# data, the man pages and the documentation, in the Debian games layout.

install(TARGETS orvdoor rosterinit orvdata RUNTIME DESTINATION ${ORV_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/data/map.dat ${CMAKE_BINARY_DIR}/data/dun1.dat ${CMAKE_BINARY_DIR}/data/mon.dat
  DESTINATION ${ORV_INSTALL_DATADIR})
# The sample world's text sources are a sysop's starting point for a world of
# his own: examples, where Debian keeps them, ready for orvdata build.
install(FILES ${CMAKE_SOURCE_DIR}/data/world.txt ${CMAKE_SOURCE_DIR}/data/dungeon.txt ${CMAKE_SOURCE_DIR}/data/monsters.txt
  DESTINATION ${ORV_INSTALL_DOCDIR}/examples/world)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${ORV_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/contrib/ DESTINATION ${ORV_INSTALL_DOCDIR}/examples USE_SOURCE_PERMISSIONS
  PATTERN "*.in" EXCLUDE PATTERN "web" EXCLUDE PATTERN "systemd" EXCLUDE)

# The systemd service and its guest script name the installed programs.
set(ORV_FULL_BINDIR ${CMAKE_INSTALL_PREFIX}/${ORV_INSTALL_BINDIR})
set(ORV_FULL_LIBEXECDIR ${CMAKE_INSTALL_PREFIX}/libexec/orvanth)
configure_file(${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth@.service.in ${CMAKE_BINARY_DIR}/systemd/orvanth@.service @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth-guest.in ${CMAKE_BINARY_DIR}/systemd/orvanth-guest @ONLY)
set(ORV_FULL_DATADIR ${CMAKE_INSTALL_PREFIX}/${ORV_INSTALL_DATADIR})
configure_file(${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth-web.service.in ${CMAKE_BINARY_DIR}/systemd/orvanth-web.service @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth-league.service.in ${CMAKE_BINARY_DIR}/systemd/orvanth-league.service @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth-league-check.service.in ${CMAKE_BINARY_DIR}/systemd/orvanth-league-check.service @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth-chronicle.service.in ${CMAKE_BINARY_DIR}/systemd/orvanth-chronicle.service @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/contrib/systemd/orvdata-as-service.in ${CMAKE_BINARY_DIR}/systemd/orvdata-as-service @ONLY)
# The units go where systemd finds them; the package neither enables nor
# starts them, so enabling one is the sysop's single step.
install(FILES ${CMAKE_BINARY_DIR}/systemd/orvanth@.service ${CMAKE_BINARY_DIR}/systemd/orvanth-web.service
  ${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth.socket ${CMAKE_BINARY_DIR}/systemd/orvanth-league.service
  ${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth-league-poll.service ${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth-league-group.service ${CMAKE_BINARY_DIR}/systemd/orvanth-league-check.service ${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth-league.timer
  ${CMAKE_BINARY_DIR}/systemd/orvanth-chronicle.service ${CMAKE_SOURCE_DIR}/contrib/systemd/orvanth-chronicle.timer
  DESTINATION ${ORV_INSTALL_SYSTEMDDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/systemd/orvanth-guest ${CMAKE_BINARY_DIR}/systemd/orvdata-as-service
  DESTINATION libexec/orvanth)
