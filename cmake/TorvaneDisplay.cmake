# The virtual X display of the tests labelled gui: the CTest fixture "xvfb_display" starts an Xvfb
# (2560x1440, 24 bits: wider than the x16 editor) before the first test that requires it and stops it after the last. Its
# display number is derived from the build folder, so build folders do not share one.
#
# Tests made with torvane_add_test(... LABELS gui ...) get all of this by themselves. Any other
# test calls torvane_use_display(<test names...>).

string(MD5 _torvane_display_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${_torvane_display_hash}" 0 6 _torvane_display_hash)
math(EXPR TORVANE_TEST_DISPLAY "0x${_torvane_display_hash} % 800 + 100")

set(TORVANE_DISPLAY_TEST_ENVIRONMENT "DISPLAY=:${TORVANE_TEST_DISPLAY}")

function(torvane_use_display)
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED xvfb_display)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT ${TORVANE_DISPLAY_TEST_ENVIRONMENT})
endfunction()

function(torvane_add_display_fixture)
  set(_script ${PROJECT_SOURCE_DIR}/tools/xvfb-test-server.sh)
  set(_state ${CMAKE_BINARY_DIR}/xvfb-test-server)
  add_test(NAME xvfb_display_start COMMAND ${_script} start ${TORVANE_TEST_DISPLAY} ${_state})
  add_test(NAME xvfb_display_stop COMMAND ${_script} stop ${TORVANE_TEST_DISPLAY} ${_state})
  set_tests_properties(xvfb_display_start PROPERTIES FIXTURES_SETUP xvfb_display LABELS gui)
  set_tests_properties(xvfb_display_stop PROPERTIES FIXTURES_CLEANUP xvfb_display LABELS gui)
endfunction()
