# What keeps the build of code nobody ships cheap: tests, benchmarks and tools.
include_guard(GLOBAL)

# torvane_light_debug: an interface target for code that is run but not stepped through. Its line
# tables are kept (failure backtraces and sanitizer reports still name file and line), its full
# debug information is not: in a RelWithDebInfo build most of a test file's compile time went into
# writing the debug information of JUCE's and GoogleTest's headers. Debug builds keep it all.
add_library(torvane_light_debug INTERFACE)
target_compile_options(torvane_light_debug INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)

# Each test and benchmark executable compiles its files in batches of this many (one unity file per
# batch), so JUCE's and GoogleTest's headers are parsed once a batch instead of once a file.
set(TORVANE_UNITY_BATCH_SIZE 8 CACHE STRING
  "Files a test or benchmark executable compiles together; 1 compiles each file alone")

# torvane_compile_in_batches(<target>): the target's C++ files in unity batches. Call it in the
# folder that made the target, after its sources are added. A file that #defines something before
# its first #include (to change what a header declares, e.g. JUCE_GUI_BASICS_INCLUDE_XHEADERS) is
# compiled alone: in a
# batch its definition would come after the headers another file included, and would reach the
# files after it.
function(torvane_compile_in_batches target)
  if(NOT TORVANE_UNITY_BATCH_SIZE GREATER 1)
    return()
  endif()
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON
    UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${TORVANE_UNITY_BATCH_SIZE})
  get_target_property(_sources ${target} SOURCES)
  foreach(_source IN LISTS _sources)
    get_filename_component(_path "${_source}" ABSOLUTE)
    if(_path MATCHES "\\.cpp$" AND EXISTS "${_path}")
      file(STRINGS "${_path}" _first_directive REGEX "^#[ \t]*(define|include)" LIMIT_COUNT 1)
      if(_first_directive MATCHES "define")
        set_source_files_properties("${_source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()
