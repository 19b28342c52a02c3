# Makes the manual page kwc2hx.1 from the program's own help, so that the two never disagree:
#   cmake -DPROGRAM=kwc2hx -DOUTPUT=kwc2hx.1 -DHELP2MAN=help2man -P ManPage.cmake
# help2man turns --help and --version into the page; each command's --help follows as a section, and
# kwc2hx.h2m beside this file adds what the help does not say (the exit status, the plug-in module, its
# environment). The page's date comes from SOURCE_DATE_EPOCH (the commit's time), not from the day it
# was built.
set(include_file ${OUTPUT}.include)
set(text "[COMMANDS]\n")
foreach(command dump convert preview export recover)
  execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${PROGRAM} ${command} --help failed")
  endif()
  # The help is shown as it prints: roff's escape character and its line-initial control characters
  # are escaped.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND text ".SS ${command}\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${include_file} "${text}")
execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr --include=${include_file}
                        --include=${CMAKE_CURRENT_LIST_DIR}/kwc2hx.h2m
                        "--name=converts a design from the exchange file into a Hangarix project"
                        --output=${OUTPUT} ${PROGRAM}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}")
endif()
