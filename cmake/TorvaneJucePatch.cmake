# Patched copies of JUCE modules: a module is copied into the build tree, some of its text replaced,
# and the targets that compile it given the copy.
include_guard(GLOBAL)

set(TORVANE_PATCHED_JUCE_MODULES "${CMAKE_BINARY_DIR}/juce-patched-modules")

# _torvane_patch_file(<file> <from variable> <to variable> ...): replaces, in the file, the text of
# each pair's first variable by its second's; each text must be there.
function(_torvane_patch_file file)
  file(READ "${file}" _text)
  list(LENGTH ARGN _count)
  math(EXPR _last "${_count} - 1")
  foreach(_index RANGE 0 ${_last} 2)
    math(EXPR _next "${_index} + 1")
    list(GET ARGN ${_index} _from)
    list(GET ARGN ${_next} _to)
    string(FIND "${_text}" "${${_from}}" _at)
    if(_at EQUAL -1)
      get_filename_component(_name "${file}" NAME)
      message(FATAL_ERROR "${_name} is not the one this patch was written for (JUCE 7.0.5)")
    endif()
    string(REPLACE "${${_from}}" "${${_to}}" _text "${_text}")
  endforeach()
  file(WRITE "${file}" "${_text}")
endfunction()
