if(TORVANE_SANITIZE)
  string(REPLACE "," ";" _sanitizers "${TORVANE_SANITIZE}")
  foreach(_s IN LISTS _sanitizers)
    add_compile_options(-fsanitize=${_s})
    add_link_options(-fsanitize=${_s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # A sanitized build only runs tests, and most of its time is the compiler's: instrumented code
  # compiled at -O1 (the level the sanitizers recommend for speed) took two thirds more than at -O0,
  # which only slowed the address-sanitized unit tests from 25 to 43 s on two cores. -O0 hides no
  # error from them. Reports need line tables, not full debug information. GCC's
  # maybe-uninitialized analysis raises false alarms on instrumented code (a moved
  # std::optional<std::string> in ChannelState); the main build keeps the warning.
  add_compile_options("$<$<CONFIG:RelWithDebInfo>:-O0;-g1>" $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()
