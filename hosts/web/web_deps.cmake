# The browser build's libraries, included by the repository's CMakeLists.txt under emscripten.
# SDL2, its picture, font and sound libraries, FreeType and SQLite come from the prefix that
# hosts/web/deps.sh builds from Debian's source packages (CURBSIDE_WEB_PREFIX). They are linked
# by their full paths: emscripten takes -lSDL2 and the like for its own downloadable ports.
if(NOT CURBSIDE_WEB_PREFIX OR NOT EXISTS ${CURBSIDE_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "CURBSIDE_WEB_PREFIX must name the prefix hosts/web/deps.sh printed")
endif()
set(WEB_LIB ${CURBSIDE_WEB_PREFIX}/lib)

add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::SQLITE3 PROPERTIES
  INTERFACE_LINK_LIBRARIES ${WEB_LIB}/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${CURBSIDE_WEB_PREFIX}/include)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_LINK_LIBRARIES
    "${WEB_LIB}/libSDL2_ttf.a;${WEB_LIB}/libfreetype.a;${WEB_LIB}/libSDL2_mixer.a;${WEB_LIB}/libSDL2_image.a;${WEB_LIB}/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${CURBSIDE_WEB_PREFIX}/include/SDL2;${CURBSIDE_WEB_PREFIX}/include")
# The deflate library atlas pages are inflated with (engine/sdl/sdl_png.h); the desktop loads it
# while the game runs, a page has it linked in.
if(EXISTS ${WEB_LIB}/libdeflate.a)
  set(CURBSIDE_WEB_DEFLATE ${WEB_LIB}/libdeflate.a)
endif()
# Linked into every program already (above); the name is what the tests and tools ask for.
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED GLOBAL)

# A page has no threads, no processes and no benchmarks to run; the JNI bridge is a phone's.
set(CURBSIDE_BENCH OFF CACHE BOOL "" FORCE)
set(CURBSIDE_JNI_TEST OFF CACHE BOOL "" FORCE)
set(CURBSIDE_SDL ON CACHE BOOL "" FORCE)
set(THREADS_PREFER_PTHREAD_FLAG OFF)

# The test framework, built into the same prefix; tests/ asks for it by name.
list(APPEND CMAKE_FIND_ROOT_PATH ${CURBSIDE_WEB_PREFIX})
set(GTest_DIR ${CURBSIDE_WEB_PREFIX}/lib/cmake/GTest CACHE PATH "" FORCE)
find_package(GTest CONFIG REQUIRED)
