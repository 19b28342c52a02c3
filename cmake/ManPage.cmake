# Makes the manual page kwc2hx.1 from the program's own help, so that the two never disagree:
#   cmake -DPROGRAM=kwc2hx -DOUTPUT=kwc2hx.1 -DHELP2MAN=help2man -DVERSION=1.1.0~dev.5+g1a2b -DCOMMIT=1a2b
#         -P ManPage.cmake
# help2man turns --help into the page; each command's --help follows as a section, and kwc2hx.h2m
# beside this file adds what the help does not say (the exit status, the plug-in module, its
# environment). The page's date comes from SOURCE_DATE_EPOCH (the commit's time), not from the day it
# was built. The page is English, whatever the language of whoever builds it, and reads on a terminal
# of 80 columns: the commands' help, shown as it prints, is laid out for the 72 that man leaves inside
# its margin, and the footer names the version without its commit, which the text names instead.
set(english ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_MESSAGES --unset=LANG LC_ALL=C COLUMNS=72)
string(REGEX REPLACE "\\+g[0-9a-f]+$" "" short_version "${VERSION}")
set(include_file ${OUTPUT}.include)
set(text "[COMMANDS]\n")
foreach(command dump convert preview export recover)
  execute_process(COMMAND ${english} ${PROGRAM} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${PROGRAM} ${command} --help failed")
  endif()
  # The help is shown as it prints: roff's escape character and its line-initial control characters
  # are escaped.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND text ".SS ${command}\n.nf\n${help}.fi\n")
endforeach()
string(APPEND text "[VERSION]\nThis page is that of kwc2hx ${VERSION}, built from commit ${COMMIT}.\n")
file(WRITE ${include_file} "${text}")
execute_process(COMMAND ${english} ${HELP2MAN} --no-info --no-discard-stderr --include=${include_file}
                        "--version-string=kwc2hx ${short_version}"
                        --include=${CMAKE_CURRENT_LIST_DIR}/kwc2hx.h2m
                        "--name=converts a design from the exchange file into a Hangarix project"
                        --output=${OUTPUT} ${PROGRAM}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}")
endif()
