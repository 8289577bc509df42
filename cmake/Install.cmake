# Where `cmake --install build --prefix P` puts things, and the Debian package `cpack -G DEB` makes:
# the programs in P/bin, the sample data and help pages in P/share/mervanto (where an installed
# program looks on its first start), the manual pages, the desktop entry, file kinds, icon and
# AppStream metadata, the bash completion of mervanto-tool, and the package's copyright and changelog.
include(GNUInstallDirs)

# ---- Settings of the package, kept in the cache so a build for a release can set them. ----

# The maintainer: Debian's DEBFULLNAME and DEBEMAIL (as dch takes them), else the checkout's git
# identity. Nothing is made up: with neither, it stays empty and packaging stops and says so.
if(NOT DEFINED CACHE{MERVANTO_MAINTAINER})
    set(maintainer "")
    if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
        set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    else()
        find_package(Git QUIET)
        if(GIT_FOUND)
            execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} config user.name
                            OUTPUT_VARIABLE git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} config user.email
                            OUTPUT_VARIABLE git_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(git_name AND git_email)
                set(maintainer "${git_name} <${git_email}>")
            endif()
        endif()
    endif()
    set(MERVANTO_MAINTAINER "${maintainer}" CACHE STRING
        "The package's maintainer, \"Name <address>\" (default: DEBFULLNAME and DEBEMAIL, else git's user.name and user.email)")
endif()
# The project's web address, under which the README's pictures (docs/*.png) are served; the software
# centres show them. The default is a reserved name that never resolves: set the real one for a release.
set(MERVANTO_HOMEPAGE "https://mervanto.invalid" CACHE STRING "The project's web address, serving docs/*.png")
string(REGEX REPLACE "^[a-z]+://([^/:]+).*$" "\\1" homepage_host "${MERVANTO_HOMEPAGE}")
string(REPLACE "." ";" host_parts "${homepage_host}")
list(REVERSE host_parts)
list(JOIN host_parts "." reversed_host)
set(MERVANTO_APPSTREAM_ID "${reversed_host}.Mervanto" CACHE STRING
    "The AppStream component id, reverse-DNS (default: from MERVANTO_HOMEPAGE)")

# The release date of the changelog and the metadata: the last commit's, so a rebuild gives the same.
set(release_epoch "")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(release_epoch STREQUAL "")
    string(TIMESTAMP release_epoch "%s" UTC)
endif()
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
string(TIMESTAMP MERVANTO_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP MERVANTO_COPYRIGHT_YEAR "%Y" UTC)
string(TIMESTAMP MERVANTO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
set(MERVANTO_DEBIAN_REVISION 1)
set(MERVANTO_DEBIAN_VERSION ${PROJECT_VERSION}-${MERVANTO_DEBIAN_REVISION})

# ---- Files made at build time: manual pages, metadata, copyright and changelog. ----

set(generated ${PROJECT_BINARY_DIR}/package)
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
set(MERVANTO_MAN_PAGES "")
foreach(page mervanto.1 mervanto-tool.1)
    set(VERSION ${PROJECT_VERSION})
    configure_file(docs/man/${page}.scd ${generated}/${page}.scd @ONLY)
    add_custom_command(OUTPUT ${generated}/${page} ${generated}/${page}.gz
                       COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${release_epoch} ${CMAKE_COMMAND}
                               -DSCDOC=${SCDOC} -DPAGE=${generated}/${page}.scd -DGZIP=${GZIP}
                               -DIN=${generated}/${page} -DOUT=${generated}/${page}.gz
                               -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
                       DEPENDS ${generated}/${page}.scd ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
                       COMMENT "Manual page ${page}")
    list(APPEND MERVANTO_MAN_PAGES ${generated}/${page}.gz)
endforeach()
configure_file(data/package/changelog.in ${generated}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${generated}/changelog.Debian.gz
                   COMMAND ${CMAKE_COMMAND} -DGZIP=${GZIP} -DIN=${generated}/changelog.Debian
                           -DOUT=${generated}/changelog.Debian.gz -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
                   DEPENDS ${generated}/changelog.Debian ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake)
add_custom_target(package_files ALL DEPENDS ${MERVANTO_MAN_PAGES} ${generated}/changelog.Debian.gz)
configure_file(data/package/copyright.in ${generated}/copyright @ONLY)
set(MERVANTO_METAINFO ${generated}/${MERVANTO_APPSTREAM_ID}.metainfo.xml)
configure_file(data/desktop/mervanto.metainfo.xml.in ${MERVANTO_METAINFO} @ONLY)

# ---- What goes where. ----

set(MERVANTO_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/mervanto)
install(TARGETS mervanto-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The video encoder and the tool's drawing commands, opened when needed from their folder in
# <prefix>/lib beside bin/.
install(TARGETS mervanto-video mervanto-draw LIBRARY DESTINATION ${MERVANTO_MODULE_DIR})
if(MERVANTO_UI)
    install(TARGETS mervanto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES data/Ranges.dat DESTINATION ${MERVANTO_DATA_INSTALL_DIR})
install(DIRECTORY data/ DESTINATION ${MERVANTO_DATA_INSTALL_DIR} FILES_MATCHING PATTERN "*.mvs" PATTERN "*.mvm"
        PATTERN desktop EXCLUDE PATTERN help EXCLUDE PATTERN completion EXCLUDE PATTERN package EXCLUDE)
install(DIRECTORY data/help DESTINATION ${MERVANTO_DATA_INSTALL_DIR})
install(FILES data/desktop/mervanto.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/mervanto-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME mervanto.xml)
install(FILES data/desktop/mervanto.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${MERVANTO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MERVANTO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Where bash-completion loads a command's completion from when it is first completed.
install(FILES data/completion/mervanto-tool DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES data/package/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME mervanto)
# Debian names the folder after the package.
install(FILES ${generated}/copyright ${generated}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mervanto)

# ---- The Debian package. ----

set(CPACK_PACKAGE_NAME mervanto)
set(CPACK_PACKAGE_VENDOR "Mervanto")
set(CPACK_PACKAGE_CONTACT "${MERVANTO_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MERVANTO_DEBIAN_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design tool for practical-shooting stages and matches")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Mervanto lays out the stages of a practical-shooting match on the club's
shooting bays and prints the paperwork the match needs.

Each stage is seen at once in a 3D view, walking at standing, kneeling or
lying eye height or flying around the bay, and in a plan view with rulers.
Props of 46 kinds (paper and steel targets, walls with doorways and ports,
barricades, fault lines, shooting boxes, barrels, tyres, furniture and
vehicles) are placed and edited by number or by dragging. Stages and matches
are kept as plain text files; the stage checks find missing rounds, shots that
leave the bay and targets that cannot be seen. For a match it writes RTF
profile and construction booklets, plans to scale as PDF or SVG, round counts
and stock lists.

The package also holds mervanto-tool, which reads, checks, resaves, draws and
prints the same files from scripts, with no display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The programs go in stripped; their debug symbols in mervanto-dbgsym, found by build id.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/RepairDbgsym.cmake)
# The libraries the programs link decide the dependencies (dpkg-shlibdeps, from dpkg-dev); the GL
# driver and the platform plugin are loaded at run time, so they are named here (the video module's
# libraries are seen in the module); three.js is copied into every published match.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libegl-mesa0, qt6-qpa-plugins, libjs-three")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
# Stops a package with no maintainer before anything is built.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackChecks.cmake)
include(CPack)
