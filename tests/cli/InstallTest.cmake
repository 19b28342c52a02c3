# Installs the build tree into a prefix of its own and checks that everything a package needs is there:
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
set(expected bin/kwc2hx bin/kwc2hx-host lib/kwc2hx/libkwc2hx-plugin.so share/man/man1/kwc2hx-host.1
             share/man/man1/kwc2hx.1)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}; expected: ${expected}")
endif()
# The page is the help of the program installed beside it: its footer names the version short, the
# text names it whole with its commit.
set(english ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C)
execute_process(COMMAND ${english} ${PREFIX}/bin/kwc2hx --version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version MATCHES "^kwc2hx ([^ ]+) \\(commit ([^)]+)\\)$")
  message(FATAL_ERROR "kwc2hx --version says ${version}")
endif()
set(whole ${CMAKE_MATCH_1})
set(commit ${CMAKE_MATCH_2})
string(REGEX REPLACE "\\+g[0-9a-f]+$" "" short "${whole}")
file(READ ${PREFIX}/share/man/man1/kwc2hx.1 page)
foreach(text "\"kwc2hx ${short}\" \"User Commands\"" "${whole}" "commit ${commit}")
  string(FIND "${page}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page does not name ${text}")
  endif()
endforeach()
# Read at 80 columns, no line is longer, the footer's neither.
find_program(MAN man)
if(MAN)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8 ${MAN} -l ${PREFIX}/share/man/man1/kwc2hx.1
                  OUTPUT_VARIABLE shown RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "man -l could not show the manual page")
  endif()
  string(REPLACE ";" "," shown "${shown}")
  string(REPLACE "\n" ";" lines "${shown}")
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" length)
    if(length GREATER 80)
      message(FATAL_ERROR "the manual page at 80 columns has a line of ${length}: ${line}")
    endif()
  endforeach()
endif()
# The commands' help, and the sections the help does not give: the exit status, the plug-in module
# where it is installed, and its environment variable.
foreach(text "Print the whole design of an exchange file as JSON." "--output-dir TEXT" "--size INT" ".SH \"EXIT STATUS\""
             ".B 130" "lib/kwc2hx/libkwc2hx-plugin.so" ".B KWFORGE_APPLICATIONPATH")
  string(FIND "${page}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page lacks ${text}")
  endif()
endforeach()
# The host program finds the module installed beside it, loads it and calls it: with nothing typed the
# module's dialog is cancelled, and it returns 2.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=KWFORGE_APPLICATIONPATH ${PREFIX}/bin/kwc2hx-host
                WORKING_DIRECTORY ${PREFIX} INPUT_FILE /dev/null OUTPUT_VARIABLE screen ERROR_VARIABLE notes
                RESULT_VARIABLE failed)
if(failed OR NOT notes MATCHES "ExecutePlugin returned 2")
  message(FATAL_ERROR "the installed kwc2hx-host did not run the installed module (${failed}): ${notes}")
endif()
file(READ ${PREFIX}/share/man/man1/kwc2hx-host.1 page)
foreach(text "\"kwc2hx-host ${short}\" \"User Commands\"" "kwc2hx-host ${whole}" "commit ${commit}"
             "lib/kwc2hx/libkwc2hx\\-plugin.so" ".B KWFORGE_APPLICATIONPATH" "\\-\\-design FILE")
  string(FIND "${page}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page of kwc2hx-host lacks ${text}")
  endif()
endforeach()
