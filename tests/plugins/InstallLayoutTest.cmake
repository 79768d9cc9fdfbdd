# Installs the plugins component into PREFIX and checks what a host would find there.
#   cmake -DBUILD=<build folder> -DPREFIX=<folder> -DLV2LS=<lv2ls> -DURI_BASE=<uri base> -P InstallLayoutTest.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --component plugins --prefix "${PREFIX}" --strip
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(name IN ITEMS x16 x8 x1)
  foreach(file IN ITEMS
      "lib/lv2/Torvane ${name}.lv2/manifest.ttl"
      "lib/lv2/Torvane ${name}.lv2/dsp.ttl"
      "lib/lv2/Torvane ${name}.lv2/libTorvane ${name}.so"
      "lib/vst3/Torvane ${name}.vst3/Contents/x86_64-linux/Torvane ${name}.so")
    if(NOT EXISTS "${PREFIX}/${file}")
      message(FATAL_ERROR "missing after install: ${file}")
    endif()
  endforeach()
  execute_process(COMMAND file "${PREFIX}/lib/lv2/Torvane ${name}.lv2/libTorvane ${name}.so" OUTPUT_VARIABLE kind)
  if(NOT kind MATCHES "stripped" OR kind MATCHES "not stripped")
    message(FATAL_ERROR "the installed binary is not stripped: ${kind}")
  endif()
  file(READ "${PREFIX}/lib/lv2/Torvane ${name}.lv2/dsp.ttl" turtle)
  if(NOT turtle MATCHES "lv2:AnalyserPlugin" OR turtle MATCHES "<>")
    message(FATAL_ERROR "Torvane ${name}: the turtle should declare an analyser and no empty values")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env "LV2_PATH=${PREFIX}/lib/lv2" "${LV2LS}"
                OUTPUT_VARIABLE listed RESULT_VARIABLE result)
foreach(name IN ITEMS x16 x8 x1)
  string(FIND "${listed}" "${URI_BASE}/${name}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "lv2ls does not list ${URI_BASE}/${name}:\n${listed}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
