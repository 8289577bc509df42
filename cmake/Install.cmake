# Where `cmake --install build --prefix P` puts things, and the Debian package `cpack -G DEB` makes:
# the programs in P/bin, the sample data and help pages in P/share/mervanto (where an installed
# program looks on its first start), and the desktop entry, file kinds and icon for the desktop.
include(GNUInstallDirs)

set(MERVANTO_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/mervanto)
install(TARGETS mervanto-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(MERVANTO_UI)
    install(TARGETS mervanto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES data/Ranges.dat DESTINATION ${MERVANTO_DATA_INSTALL_DIR})
install(DIRECTORY data/ DESTINATION ${MERVANTO_DATA_INSTALL_DIR} FILES_MATCHING PATTERN "*.mvs" PATTERN "*.mvm"
        PATTERN desktop EXCLUDE PATTERN help EXCLUDE)
install(DIRECTORY data/help DESTINATION ${MERVANTO_DATA_INSTALL_DIR})
install(FILES data/desktop/mervanto.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/mervanto-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME mervanto.xml)
install(FILES data/desktop/mervanto.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME mervanto)
set(CPACK_PACKAGE_VENDOR "Mervanto")
set(CPACK_PACKAGE_CONTACT "Mervanto developers <mervanto@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Design tool for practical-shooting stages and matches")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the programs link decide the dependencies (dpkg-shlibdeps, from dpkg-dev); the GL
# driver and the platform plugin are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libegl-mesa0, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
