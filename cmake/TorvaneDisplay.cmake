# The virtual X displays of the tests labelled gui: each CTest fixture "xvfb_display" (and
# "xvfb_display_<n>" for the further ones) starts an Xvfb (2560x1440, 24 bits: wider than the x16
# editor) before the first test that requires it and stops it after the last. Display numbers are
# derived from the build folder, so build folders do not share one.
#
# Window tests take turns on a display (they share its keyboard focus); with one display every
# window test waited for the one before, while the processors were mostly idle. The tests of an
# executable labelled gui are dealt over TORVANE_TEST_DISPLAYS displays in turn, so that as many
# window tests can run side by side.
#
# Tests made with torvane_add_test(... LABELS gui ...) get all of this by themselves. Any other
# test calls torvane_use_display(<test names...>), which puts it on the first display.

string(MD5 _torvane_display_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${_torvane_display_hash}" 0 6 _torvane_display_hash)
math(EXPR TORVANE_TEST_DISPLAY "0x${_torvane_display_hash} % 800 + 100")
set(TORVANE_TEST_DISPLAYS 2 CACHE STRING "Virtual displays the window tests are spread over")

set(TORVANE_DISPLAY_TEST_ENVIRONMENT "DISPLAY=:${TORVANE_TEST_DISPLAY}")

# torvane_private_display(<number variable>): a display number of its own, past the shared ones and
# those handed out before, for a test that starts its own X server (to run a window manager or a
# host on it).
function(torvane_private_display number_variable)
  get_property(_next GLOBAL PROPERTY TORVANE_NEXT_PRIVATE_DISPLAY)
  if(NOT _next)
    math(EXPR _next "${TORVANE_TEST_DISPLAY} + ${TORVANE_TEST_DISPLAYS}")
  endif()
  set(${number_variable} ${_next} PARENT_SCOPE)
  math(EXPR _next "${_next} + 1")
  set_property(GLOBAL PROPERTY TORVANE_NEXT_PRIVATE_DISPLAY ${_next})
endfunction()

# torvane_test_display(<index> <fixture variable> <number variable>): the fixture (which is also
# the name of its resource lock) and the display number of the display at index.
function(torvane_test_display index fixture_variable number_variable)
  if(index EQUAL 0)
    set(${fixture_variable} xvfb_display PARENT_SCOPE)
  else()
    set(${fixture_variable} xvfb_display_${index} PARENT_SCOPE)
  endif()
  math(EXPR _number "${TORVANE_TEST_DISPLAY} + ${index}")
  set(${number_variable} ${_number} PARENT_SCOPE)
endfunction()

# torvane_display_test_code(<tests variable> <fixtures> <environment> <locks> <code variable>):
# CMake code for a test include file that deals the tests listed in the named variable over the
# displays in turn, each test requiring its display's fixture and lock besides those given.
function(torvane_display_test_code tests fixtures environment locks code_variable)
  set(_display_fixtures "")
  set(_display_environments "")
  math(EXPR _last "${TORVANE_TEST_DISPLAYS} - 1")
  foreach(_index RANGE ${_last})
    torvane_test_display(${_index} _fixture _number)
    list(APPEND _display_fixtures ${_fixture})
    list(APPEND _display_environments "DISPLAY=:${_number}")
  endforeach()
  set(${code_variable} "if(${tests})
  set(_torvane_display_fixtures \"${_display_fixtures}\")
  set(_torvane_display_environments \"${_display_environments}\")
  set(_torvane_display 0)
  foreach(_torvane_test IN LISTS ${tests})
    list(GET _torvane_display_fixtures \${_torvane_display} _torvane_fixture)
    list(GET _torvane_display_environments \${_torvane_display} _torvane_environment)
    set(_torvane_fixtures \"${fixtures}\")
    set(_torvane_environment_list \"${environment}\")
    set(_torvane_locks \"${locks}\")
    list(APPEND _torvane_fixtures \${_torvane_fixture})
    list(APPEND _torvane_environment_list \${_torvane_environment})
    list(APPEND _torvane_locks \${_torvane_fixture})
    set_tests_properties(\"\${_torvane_test}\" PROPERTIES FIXTURES_REQUIRED \"\${_torvane_fixtures}\"
      ENVIRONMENT \"\${_torvane_environment_list}\" RESOURCE_LOCK \"\${_torvane_locks}\")
    math(EXPR _torvane_display \"(\${_torvane_display} + 1) % ${TORVANE_TEST_DISPLAYS}\")
  endforeach()
endif()
" PARENT_SCOPE)
endfunction()

function(torvane_use_display)
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED xvfb_display)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT ${TORVANE_DISPLAY_TEST_ENVIRONMENT})
endfunction()

function(torvane_add_display_fixture)
  set(_script ${PROJECT_SOURCE_DIR}/tools/xvfb-test-server.sh)
  math(EXPR _last "${TORVANE_TEST_DISPLAYS} - 1")
  foreach(_index RANGE ${_last})
    torvane_test_display(${_index} _fixture _number)
    set(_state ${CMAKE_BINARY_DIR}/xvfb-test-server)
    if(_index GREATER 0)
      string(APPEND _state "-${_index}")
    endif()
    add_test(NAME ${_fixture}_start COMMAND ${_script} start ${_number} ${_state})
    add_test(NAME ${_fixture}_stop COMMAND ${_script} stop ${_number} ${_state})
    set_tests_properties(${_fixture}_start PROPERTIES FIXTURES_SETUP ${_fixture} LABELS gui)
    set_tests_properties(${_fixture}_stop PROPERTIES FIXTURES_CLEANUP ${_fixture} LABELS gui)
  endforeach()
endfunction()
