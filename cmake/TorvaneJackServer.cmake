# The private JACK server of the tests labelled jack: the CTest fixture "jack_server" starts it
# (jackd --no-realtime -S -d dummy -r 48000 -p 128) before the first test that requires it and
# stops it after the last. Its name is unique to the build folder, so build folders never share
# one. -S (synchronous mode): the driver waits for every client each cycle, so a busy machine
# delays cycles instead of dropping a late client's MIDI, which would make exact counts flaky.
#
# Tests made with torvane_add_test(... LABELS jack ...) get all of this by themselves. Any other
# test (add_test, scripts, host tests) calls torvane_use_jack_server(<test names...>).

string(MD5 _torvane_build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${_torvane_build_hash}" 0 10 _torvane_build_hash)
set(TORVANE_JACK_SERVER_NAME "torvane-test-${_torvane_build_hash}")

# The environment of a test that runs against the fixture's server. The server is shared, so
# tests that use it take turns (RESOURCE_LOCK jack_server): each test's clients, ports and
# notifications are then its own.
set(TORVANE_JACK_TEST_ENVIRONMENT "JACK_DEFAULT_SERVER=${TORVANE_JACK_SERVER_NAME};JACK_NO_START_SERVER=1")

function(torvane_use_jack_server)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED jack_server RESOURCE_LOCK jack_server
    ENVIRONMENT "${TORVANE_JACK_TEST_ENVIRONMENT}")
endfunction()

function(torvane_add_jack_server_fixture)
  set(_script ${PROJECT_SOURCE_DIR}/tools/jack-test-server.sh)
  set(_state ${CMAKE_BINARY_DIR}/jack-test-server)
  add_test(NAME jack_server_start COMMAND ${_script} start ${TORVANE_JACK_SERVER_NAME} ${_state})
  add_test(NAME jack_server_stop COMMAND ${_script} stop ${TORVANE_JACK_SERVER_NAME} ${_state})
  # The start and stop run the registry tidy, as do the tests of the tidy: they take turns with each
  # other and with the tests that use the server.
  set_tests_properties(jack_server_start PROPERTIES FIXTURES_SETUP jack_server LABELS jack RESOURCE_LOCK jack_server)
  set_tests_properties(jack_server_stop PROPERTIES FIXTURES_CLEANUP jack_server LABELS jack RESOURCE_LOCK jack_server)
endfunction()
