# Fails when a source includes across the layers: the core folders (model, persist, render, app,
# reports) include no Qt header and no GL header but in the GL backend, and each folder includes only
# the folders below it. Called by CTest: cmake -DSRC=<src folder> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.22)

# folder | the project folders its includes may name
set(rules
    "model|model"
    "persist|model persist"
    "render|model persist render"
    "app|model persist render app"
    "reports|model persist render app reports"
    "tool|model persist render app reports tool")
# The sources that speak to OpenGL itself.
set(gl_backends render/OpenGlBackend.cpp render/OffscreenGl.cpp)

get_filename_component(SRC "${SRC}" ABSOLUTE)
set(faults "")
foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 allowed)
    string(REPLACE " " ";" allowed "${allowed}")
    file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${SRC}/${source} includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(line MATCHES "<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>")
                string(APPEND faults "\n  ${source}: Qt header in the core: ${line}")
            endif()
            if(line MATCHES "<(GL|EGL|GLES[0-9]*)/" AND NOT source IN_LIST gl_backends)
                string(APPEND faults "\n  ${source}: GL header outside the GL backend: ${line}")
            endif()
            if(line MATCHES "\"([a-z]+)/[^\"]*\"")
                set(target ${CMAKE_MATCH_1})
                if(NOT target IN_LIST allowed)
                    string(APPEND faults "\n  ${source}: ${folder} must not include ${target}: ${line}")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes across the layers:${faults}")
endif()
