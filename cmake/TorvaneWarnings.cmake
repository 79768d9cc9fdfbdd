# torvane_warnings: an interface target every project target links for the common warning set.
add_library(torvane_warnings INTERFACE)
target_compile_options(torvane_warnings INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers>
  $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Wall -Wextra -Wpedantic>)

# torvane_add_library(name SOURCES...): a static library of plain C++ with the include root at the
# repository top, so headers are included as "model/MIDIEvent.h". Its files compile in batches
# (cmake/TorvaneBuildCost.cmake): most include JUCE's or the standard library's large headers, whose
# parsing took more of a cold build than the code itself.
function(torvane_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE torvane_warnings)
  torvane_compile_in_batches(${name})
endfunction()
