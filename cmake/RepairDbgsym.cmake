# Run by cpack after it packs (CPACK_POST_BUILD_SCRIPTS). CMake 3.25 writes the debug-symbols
# package's md5sums with the absolute paths of its staging folder, which dpkg --verify and lintian
# reject, and gives it no documentation folder. Here its md5sums list the files as installed, and
# usr/share/doc/mervanto-dbgsym points at the main package's copyright and changelog, as Debian's
# own -dbgsym packages do (it depends on that exact version).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "-dbgsym_.*\\.ddeb$")
        continue()
    endif()
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-repair)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
    list(SORT files)
    set(sums "")
    foreach(f IN LISTS files)
        # Symbols are data, not programs.
        file(CHMOD ${tree}/${f} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(MD5 ${tree}/${f} sum)
        string(APPEND sums "${sum}  ${f}\n")
    endforeach()
    file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK mervanto ${tree}/usr/share/doc/mervanto-dbgsym SYMBOLIC)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b ${tree} ${package} OUTPUT_QUIET
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
