# The APK's native libraries besides the game, included by the repository's CMakeLists.txt when
# Gradle runs it (app/build.gradle, externalNativeBuild) once for each ABI with the NDK's
# toolchain. SDL2, its picture, font and sound libraries and SQLite are built from the sources
# that hosts/android/fetch-sdl.sh unpacks beside this file (SDL, SDL_image, SDL_ttf, SDL_mixer,
# sqlite; none of them is kept in our tree). With the game (without its tests, tools and desktop
# host) and src/ the result is libSDL2.so and libmain.so, the two libraries SDL's activity loads.
set(ANDROID_JNI ${CMAKE_CURRENT_LIST_DIR})
foreach(dep SDL SDL_image SDL_ttf SDL_mixer sqlite)
  if(NOT EXISTS ${ANDROID_JNI}/${dep})
    message(FATAL_ERROR "${dep} is missing beside ${CMAKE_CURRENT_LIST_FILE}: run hosts/android/fetch-sdl.sh first")
  endif()
endforeach()

# SDL2 as the shared library SDLActivity loads; the rest static, inside libmain.so.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ANDROID_JNI}/SDL ${CMAKE_BINARY_DIR}/SDL)
set(BUILD_SHARED_LIBS OFF)

# Pictures are PNG only, read by SDL_image's built-in stb_image.
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
foreach(format AVIF JPG JXL TIF WEBP)
  set(SDL2IMAGE_${format} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${ANDROID_JNI}/SDL_image ${CMAKE_BINARY_DIR}/SDL_image)

# The one font through the FreeType that SDL_ttf carries (external/freetype), no shaping library.
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
add_subdirectory(${ANDROID_JNI}/SDL_ttf ${CMAKE_BINARY_DIR}/SDL_ttf)

# Sound effects are MP3, decoded by SDL_mixer's built-in decoder; no other format is needed.
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
foreach(format CMD FLAC MOD MIDI OPUS VORBIS WAVPACK)
  set(SDL2MIXER_${format} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${ANDROID_JNI}/SDL_mixer ${CMAKE_BINARY_DIR}/SDL_mixer)

# SQLite from its amalgamation (Android offers apps no native SQLite of its own).
add_library(curbside_sqlite3 STATIC ${ANDROID_JNI}/sqlite/sqlite3.c)
target_include_directories(curbside_sqlite3 PUBLIC ${ANDROID_JNI}/sqlite)
target_compile_definitions(curbside_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)

# The names under which the game's build finds these through pkg-config on a desktop.
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::SQLITE3 PROPERTIES INTERFACE_LINK_LIBRARIES curbside_sqlite3)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES
  "SDL2::SDL2;SDL2_image::SDL2_image;SDL2_ttf::SDL2_ttf;SDL2_mixer::SDL2_mixer")

# libmain.so is a shared library: every static library that goes into it is position independent.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CURBSIDE_SDL ON CACHE BOOL "" FORCE)
set(CURBSIDE_BENCH OFF CACHE BOOL "" FORCE)
set(CURBSIDE_JNI_TEST OFF CACHE BOOL "" FORCE)
