# Runs scripts/carry-translations on small catalogues: texts moved to new contexts take their
# translations (lrelease then finds every moved text finished), a second run has nothing to
# carry, and a translation changed within its context is named as a failure.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY_FILE "${FIXTURES}/new.ts" "${WORK_DIR}/new.ts")
file(COPY_FILE "${FIXTURES}/conflict.ts" "${WORK_DIR}/conflict.ts")

# Carries old.ts into `catalogue` of the work folder; fails unless it exits with `expected_rc`.
function(carry catalogue expected_rc)
  execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${FIXTURES}/old.ts" "${WORK_DIR}/${catalogue}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${catalogue}: exit ${rc}, not ${expected_rc}:\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

carry(new.ts 0)
file(READ "${FIXTURES}/carried.ts" expected)
file(READ "${WORK_DIR}/new.ts" got)
if(NOT got STREQUAL expected)
  execute_process(COMMAND diff -u "${FIXTURES}/carried.ts" "${WORK_DIR}/new.ts" OUTPUT_VARIABLE d)
  message(FATAL_ERROR "the carried catalogue differs:\n${d}")
endif()
execute_process(COMMAND "${LRELEASE}" "${WORK_DIR}/new.ts" -qm "${WORK_DIR}/new.qm"
  RESULT_VARIABLE rc OUTPUT_VARIABLE released ERROR_VARIABLE released)
if(NOT rc EQUAL 0 OR NOT released MATCHES "\\(6 finished and 0 unfinished\\)")
  message(FATAL_ERROR "lrelease (${rc}):\n${released}")
endif()

carry(new.ts 0)
if(NOT out MATCHES "^0 translation")
  message(FATAL_ERROR "a second run carried again:\n${out}")
endif()

# The unfinished text is still carried; the changed one is named.
carry(conflict.ts 1)
if(NOT out MATCHES "^1 translation" OR NOT err STREQUAL "translated differently in AppLocalizations: Plan\n")
  message(FATAL_ERROR "the loss is not named alone:\n${out}${err}")
endif()
