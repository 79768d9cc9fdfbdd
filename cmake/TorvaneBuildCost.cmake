# What keeps the build of code nobody ships cheap: tests, benchmarks and tools.
include_guard(GLOBAL)

# torvane_light_debug: an interface target for code that is run but not stepped through. Its line
# tables are kept (failure backtraces and sanitizer reports still name file and line), its full
# debug information is not: that of JUCE's and GoogleTest's headers took about a sixth of a test
# file's compile time. Debug builds keep it all.
add_library(torvane_light_debug INTERFACE)
target_compile_options(torvane_light_debug INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)

# Each test and benchmark executable compiles its files in batches of this many (one file that
# includes them per batch), so JUCE's and GoogleTest's headers are parsed once a batch instead of
# once a file.
set(TORVANE_UNITY_BATCH_SIZE 8 CACHE STRING
  "Files a test or benchmark executable compiles together; 1 compiles each file alone")

# torvane_compile_in_batches(<target>): the target's C++ files in batches. Call it in the folder
# that made the target, after its sources are added; the target must have the repository's top as
# an include folder. The batch files include the sources by their path from the repository's top
# (CMake's own unity files name them by absolute path, so a clone in another folder would miss the
# compiler cache). A file that #defines something before its first #include (to change what a
# header declares, e.g. JUCE_GUI_BASICS_INCLUDE_XHEADERS) is compiled alone: in a batch its
# definition would come after the headers another file included, and would reach the files after
# it. So is a file that includes an X11 header: its macros (KeyPress, None, Bool...) would reach the
# files after it. So is a file that replaces the global allocation functions: beside the other files'
# new-expressions GCC warns that the replacements free what operator new allocated.
function(torvane_compile_in_batches target)
  if(NOT TORVANE_UNITY_BATCH_SIZE GREATER 1)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  set(_batch "")
  set(_in_batch 0)
  set(_batches 0)
  foreach(_source IN LISTS _sources)
    get_filename_component(_path "${_source}" ABSOLUTE)
    if(NOT _path MATCHES "\\.cpp$" OR NOT EXISTS "${_path}")
      continue()
    endif()
    file(RELATIVE_PATH _from_top "${PROJECT_SOURCE_DIR}" "${_path}")
    file(RELATIVE_PATH _from_build "${PROJECT_BINARY_DIR}" "${_path}")
    # Generated files (a batch among them, when a build folder is inside the repository) stay alone.
    if(_from_top MATCHES "^\\.\\." OR NOT _from_build MATCHES "^\\.\\.")
      continue()
    endif()
    file(STRINGS "${_path}" _first_directive REGEX "^#[ \t]*(define|include)" LIMIT_COUNT 1)
    file(STRINGS "${_path}" _replaced_allocation REGEX "^void\\* operator new\\(" LIMIT_COUNT 1)
    file(STRINGS "${_path}" _x11_header REGEX "^#[ \t]*include[ \t]*<X11/" LIMIT_COUNT 1)
    if(_first_directive MATCHES "define" OR _replaced_allocation OR _x11_header)
      continue()
    endif()
    set_source_files_properties("${_source}" PROPERTIES HEADER_FILE_ONLY ON)
    string(APPEND _batch "#include \"${_from_top}\"\n")
    math(EXPR _in_batch "${_in_batch} + 1")
    if(_in_batch EQUAL TORVANE_UNITY_BATCH_SIZE)
      torvane_write_batch(${target} ${_batches} "${_batch}")
      math(EXPR _batches "${_batches} + 1")
      set(_batch "")
      set(_in_batch 0)
    endif()
  endforeach()
  if(_in_batch GREATER 0)
    torvane_write_batch(${target} ${_batches} "${_batch}")
  endif()
endfunction()

function(torvane_write_batch target index includes)
  set(_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch_${index}.cpp")
  file(CONFIGURE OUTPUT "${_file}" CONTENT "${includes}" @ONLY)
  target_sources(${target} PRIVATE "${_file}")
  # GCC takes a class defined in an included .cpp file for one defined in a header, and warns of
  # its members whose types are in that file's anonymous namespace; in the file alone it would not.
  set_source_files_properties("${_file}" PROPERTIES COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
endfunction()
