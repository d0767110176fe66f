# The browser build's program: orchard-er.js and .wasm, the assets packed beside them
# (orchard-er.data) and our own page, index.html, which loads them.
# SDL's browser sound and timers call these helpers of emscripten's (names written to a file: they
# start with a dollar sign, which no build tool passes on unharmed).
file(WRITE ${PROJECT_BINARY_DIR}/page-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(orchard-er PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=ccall
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_BINARY_DIR}/page-helpers.json
  -lidbfs.js
  "SHELL:--preload-file ${ORCHARD_RUNTIME_DIR}/assets@/assets")
set_property(TARGET orchard-er APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html)
add_custom_command(TARGET orchard-er POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_BINARY_DIR}/index.html)

# The desktop build (g++) is the warnings gate; the browser build's clang finds other things to say
# about the same code (tag mismatches and the like) and shows them without stopping.
foreach(target engine platform game content app orchard-er)
  target_compile_options(${target} PRIVATE -Wno-error)
endforeach()
