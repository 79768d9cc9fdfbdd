if(TORVANE_SANITIZE)
  string(REPLACE "," ";" _sanitizers "${TORVANE_SANITIZE}")
  foreach(_s IN LISTS _sanitizers)
    add_compile_options(-fsanitize=${_s})
    add_link_options(-fsanitize=${_s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # A sanitized build only runs tests. Under instrumentation -O2 costs twice the compile time of
  # -O1 (the level the sanitizers recommend), and reports need line tables, not full debug information.
  # GCC's maybe-uninitialized analysis raises false alarms on instrumented -O1 code (a moved
  # std::optional<std::string> in ChannelState); the main build keeps the warning.
  add_compile_options("$<$<CONFIG:RelWithDebInfo>:-O1;-g1>" $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()
