# The browser build with Emscripten: the game and the runner become .js
# programs with their .wasm, started by our own page (platform/web/index.html)
# once it has put the files to read into Emscripten's in-memory file system.
set(CMAKE_EXECUTABLE_SUFFIX .js)

# clang reads the level validator's forwarding of its format strings as a
# format that is not a literal; each call's format is checked where it is
# written (the attribute on the validator's fail).
add_compile_options(-Wno-format-security)

# emcc's JavaScript optimizer needs the acorn modules that Debian keeps in
# its own node folder, which the machine's node does not search by itself.
if(EXISTS /usr/share/nodejs)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

add_link_options(
  -sENVIRONMENT=web
  # WebGL 1 only: the renderer's OpenGL 2.0 calls are all in it.
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1
  # The page starts the program with callMain once the files are written.
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ccall,UTF8ToString
  # The player's folders live in the page's storage (IndexedDB), kept there
  # by the page (platform/web/page.js).
  -lidbfs.js)

# The stb headers are sources, found where the host keeps them (the rest of
# /usr/include is never on emcc's path).
list(APPEND CMAKE_SYSTEM_INCLUDE_PATH /usr/include)
