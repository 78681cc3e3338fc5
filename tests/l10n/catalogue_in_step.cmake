# Runs lupdate over the sources into a copy of the .ts: a new text, a changed or removed one,
# or a tr() call lupdate cannot read shows up as a difference or a warning.
string(REPLACE "|" ";" args "${LUPDATE_ARGS}")
get_filename_component(name "${TS_FILE}" NAME)
set(copy "${WORK_DIR}/${name}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY_FILE "${TS_FILE}" "${copy}")

execute_process(COMMAND "${LUPDATE}" -silent ${args} -ts "${copy}"
  RESULT_VARIABLE rc ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "lupdate failed or warned (${rc}):\n${warnings}")
endif()

file(READ "${TS_FILE}" committed)
file(READ "${copy}" updated)
if(NOT committed STREQUAL updated)
  execute_process(COMMAND diff -u "${TS_FILE}" "${copy}" OUTPUT_VARIABLE difference)
  message(NOTICE "${difference}")
  message(FATAL_ERROR "${name} is out of step with the sources. Build the update_translations "
    "target and translate what it marks unfinished.")
endif()
