# The version is set once, as the next release's number, in the top-level CMakeLists.txt. A commit
# tagged v<that number> is that release; any other commit is a build on the way to it,
# NUMBER~dev.COUNT+gCOMMIT (COUNT: the commits up to it), which dpkg sorts after the last release,
# before the next, and later commits after earlier ones. Everything is the commit's, nothing the
# clock's, so that two builds of one commit name the same version. Outside a checkout it is
# NUMBER~dev+unknown. It goes into one generated header, kwc2hx_version.h, that the command line and
# the resource scripts include.
find_package(Git QUIET)
set(KWC2HX_COMMIT "unknown")
set(version "${PROJECT_VERSION}~dev+unknown")
# The commit's time dates what the build makes (the manual page, the packages); 0 outside a checkout.
set(KWC2HX_COMMIT_TIME 0)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND commit)
    set(KWC2HX_COMMIT ${commit})
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE KWC2HX_COMMIT_TIME OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${GIT_EXECUTABLE} tag --points-at HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE tags OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" tags "${tags}")
    if("v${PROJECT_VERSION}" IN_LIST tags)
      set(version ${PROJECT_VERSION})
    else()
      set(version "${PROJECT_VERSION}~dev.${count}+g${commit}")
    endif()
    # A new commit configures the tree again, so that the commit named is the one built.
    foreach(ref HEAD HEAD-ref)
      if(ref STREQUAL "HEAD")
        set(name HEAD)
      else()
        execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                        OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      endif()
      if(name)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${name}
                        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(EXISTS "${path}")
          set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
        endif()
      endif()
    endforeach()
  endif()
endif()
# tools/release names its packages after it.
set(KWC2HX_VERSION ${version} CACHE INTERNAL "the version the programs and packages name")

set(KWC2HX_VERSION_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kwc2hx_version.h.in ${KWC2HX_VERSION_DIR}/kwc2hx_version.h @ONLY)
