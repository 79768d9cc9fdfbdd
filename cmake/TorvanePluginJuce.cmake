# JUCE for the plugins and for the tests that host them. The modules they share with the
# application (core to gui_basics) come from torvane_juce (cmake/TorvaneJuce.cmake); what the
# plugins add is compiled here, once, instead of inside every juce_add_plugin target.
include_guard(GLOBAL)

# torvane_add_juce_modules(<name> MODULES <juce modules...> [LINK <libraries...>]
#                          [PUBLIC_DEFINITIONS ...] [PRIVATE_DEFINITIONS ...])
# A static library of the named modules' own code, on top of the linked libraries (which must
# provide the modules they depend on). Whoever links it gets JUCE's headers, the modules'
# availability and the public definitions. The private definitions stay inside: plugin targets set
# their own JucePlugin_* values.
function(torvane_add_juce_modules name)
  cmake_parse_arguments(J "" "" "MODULES;LINK;PUBLIC_DEFINITIONS;PRIVATE_DEFINITIONS" ${ARGN})
  add_library(${name} STATIC)
  foreach(_module IN LISTS J_MODULES)
    get_target_property(_sources ${_module} INTERFACE_SOURCES)
    target_sources(${name} PRIVATE ${_sources})
    target_compile_definitions(${name} PUBLIC JUCE_MODULE_AVAILABLE_${_module}=1)
  endforeach()
  target_link_libraries(${name} PUBLIC ${J_LINK})
  target_compile_definitions(${name}
    PUBLIC ${J_PUBLIC_DEFINITIONS}
    PRIVATE ${J_PRIVATE_DEFINITIONS})
  set_target_properties(${name} PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
endfunction()

# The audio modules without plugin or hosting settings, shared by the plugins and the hosting tests.
if(NOT TARGET torvane_juce_audio)
  torvane_add_juce_modules(torvane_juce_audio
    MODULES juce_audio_basics juce_gui_extra
    LINK torvane_juce)
endif()
