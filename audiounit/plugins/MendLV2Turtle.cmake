# Run after JUCE has written an LV2 bundle's turtle files: mends what JUCE 7.0.5 declares wrongly,
# so that the bundle passes lv2_validate. Fails when a text to mend is not found, so a JUCE
# update that changes its output is noticed.
#   cmake -DBUNDLE=<path of the .lv2 folder> -DURI=<plugin URI> -P MendLV2Turtle.cmake

function(mend file from to)
  file(READ "${BUNDLE}/${file}" text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    string(FIND "${text}" "${to}" done)
    if(done EQUAL -1)
      message(FATAL_ERROR "${BUNDLE}/${file}: expected text not found:\n${from}")
    endif()
    return()  # already mended
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  file(WRITE "${BUNDLE}/${file}" "${text}")
endfunction()

# doap:maintainer and doap:release belong to a doap:Project; hosts file the monitor as an analyser.
mend(dsp.ttl "<${URI}>\n\tui:ui <${URI}:UI> ;\n\ta lv2:Plugin ;"
             "<${URI}>\n\tui:ui <${URI}:UI> ;\n\ta lv2:Plugin , lv2:AnalyserPlugin , doap:Project ;")
# No homepage or e-mail: empty values would read as the bundle's own file.
mend(dsp.ttl "\t\tfoaf:name \"Torvane\" ;\n\t\tfoaf:homepage <> ;\n\t\tfoaf:mbox <> ;\n"
             "\t\tfoaf:name \"Torvane\" ;\n")
# opts:interface is extension data, not a feature (the editor is resizable, so JUCE declares no
# ui:noUserResize).
mend(ui.ttl "\t\tui:resize ,\n\t\topts:interface ,\n\t\topts:options ;"
            "\t\tui:resize ,\n\t\topts:options ;")
# ui:noUserResize is a feature, not extension data; the editor is resizable and declares ui:resize.
mend(ui.ttl "\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;"
            "\t\topts:interface ,\n\t\tui:resize ;")

# The one program has no name and its state property is declared nowhere: no preset is listed.
file(READ "${BUNDLE}/manifest.ttl" manifest)
string(FIND "${manifest}" "\n<${URI}:preset1>\n" preset)
if(NOT preset EQUAL -1)
  string(SUBSTRING "${manifest}" 0 ${preset} manifest)
  file(WRITE "${BUNDLE}/manifest.ttl" "${manifest}\n")
endif()
