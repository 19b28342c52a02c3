# Installs the build tree into a prefix of its own and checks that everything a package needs is there:
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
set(expected bin/kwc2hx lib/kwc2hx/libkwc2hx-plugin.so share/man/man1/kwc2hx.1)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}; expected: ${expected}")
endif()
# The page is the help of the program installed beside it.
execute_process(COMMAND ${PREFIX}/bin/kwc2hx --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
file(READ ${PREFIX}/share/man/man1/kwc2hx.1 page)
string(FIND "${page}" "\"${version}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the manual page does not name ${version}")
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
