# The browser build, configured with emcmake from Debian's emscripten into build-web/:
#   emcmake cmake -S . -B build-web && cmake --build build-web && ctest --test-dir build-web
# It holds the walk model, the browser side of the widget layer and the page; its tests run
# under node and in a headless Chromium. No ports: everything comes from this tree and Debian.

# Emscripten's JavaScript optimiser (used from -O1 up) needs acorn from Debian's node modules.
set(lesson_node_env env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${lesson_node_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${lesson_node_env})

# Wasm programs under node: without fetch, node reads the .wasm file beside the script.
find_program(LESSON_NODE NAMES node nodejs REQUIRED)
set(LESSON_NODE_RUN ${LESSON_NODE} --no-experimental-fetch)

add_link_options("SHELL:-s ALLOW_MEMORY_GROWTH=1")

add_subdirectory(walk)
add_subdirectory(widgets)
add_subdirectory(web)
add_subdirectory(app)

if(LESSON_TESTS)
  enable_testing()
  # GoogleTest from Debian's sources, compiled with emcc (one thread: no pthreads in the page).
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_subdirectory(tests/web)
endif()
if(LESSON_BENCH)
  add_subdirectory(bench/web)
endif()
