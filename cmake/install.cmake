# cmake --install and cpack -G DEB: the programs, the sample data, the man
# pages and the documentation, in the Debian games layout.

install(TARGETS orvdoor rosterinit orvdata RUNTIME DESTINATION ${ORV_INSTALL_BINDIR})
install(FILES
  ${CMAKE_BINARY_DIR}/data/map.dat ${CMAKE_BINARY_DIR}/data/dun1.dat ${CMAKE_BINARY_DIR}/data/mon.dat
  ${CMAKE_SOURCE_DIR}/data/world.txt ${CMAKE_SOURCE_DIR}/data/dungeon.txt ${CMAKE_SOURCE_DIR}/data/monsters.txt
  DESTINATION ${ORV_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${ORV_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/contrib/ DESTINATION ${ORV_INSTALL_DOCDIR}/examples USE_SOURCE_PERMISSIONS)

set(CPACK_PACKAGE_NAME orvanth)
set(CPACK_PACKAGE_VENDOR "The Orvanth developers")
set(CPACK_PACKAGE_CONTACT "Orvanth developers <orvanth@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fantasy role-playing door game for bulletin-board systems")
set(CPACK_PACKAGE_DESCRIPTION
  "Orvanth is a single-player fantasy role-playing door that a BBS starts for one\ncaller at a time, on a modem line or behind a modern Linux BBS. Up to ten\ncharacters share one player file across the nodes. Includes rosterinit, which\nprepares the player file, and orvdata, the sysop's data tool.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
