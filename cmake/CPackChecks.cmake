# Read by cpack before it packs: a Debian package names a real maintainer, "Name <address>".
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGE_CONTACT MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
    message(FATAL_ERROR "The package has no maintainer ('${CPACK_PACKAGE_CONTACT}'): configure with "
                        "-DMERVANTO_MAINTAINER=\"Name <address>\", or set DEBFULLNAME and DEBEMAIL before "
                        "the first configure.")
endif()
