# JUCE for the plugins and for the tests that host them (cmake/TorvaneJuce.cmake has the
# application's).
include_guard(GLOBAL)

# torvane_add_static_juce(<name> MODULES <juce modules...> [PUBLIC_DEFINITIONS ...] [PRIVATE_DEFINITIONS ...])
# Compiles the modules once into a static library. Whoever links it gets JUCE's headers, the
# modules' usage requirements and the public definitions, not the modules' sources; the private
# definitions (and any JucePlugin_* setting) stay inside, because plugin targets set their own.
function(torvane_add_static_juce name)
  cmake_parse_arguments(J "" "" "MODULES;PUBLIC_DEFINITIONS;PRIVATE_DEFINITIONS" ${ARGN})
  add_library(${name} STATIC)
  foreach(_module IN LISTS J_MODULES)
    target_link_libraries(${name} PRIVATE juce::${_module})
  endforeach()
  target_link_libraries(${name} PUBLIC torvane_juce_api PRIVATE torvane_juce_system_libs)
  target_compile_definitions(${name}
    PUBLIC ${J_PUBLIC_DEFINITIONS}
    PRIVATE ${J_PRIVATE_DEFINITIONS}
    INTERFACE $<FILTER:$<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>,EXCLUDE,^JucePlugin_|^JUCE_SHARED_CODE>)
  target_include_directories(${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  set_target_properties(${name} PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
endfunction()
