# The shipping pack: what a player's copy of the game carries, staged from the build's asset pack.
#   cmake -DASSETS=<build>/assets -DMANIFEST=<source>/assets/manifest -DOUT=<folder> -P stage_pack.cmake
#
# A picture drawn on an atlas page ships only on its page: the page and its frames index go, the
# single picture stays behind in the build (the tests and the contact sheets use it). Pictures of
# no atlas, the sounds, the particle files and the font go as they are; the manifest goes under
# manifest/. OUT/pack.txt names every file shipped, one a line, relative to OUT; it is written
# last, so a folder without it is a staging cut short. The packagers (the install rule and so the
# .deb, the Android and the web builds) all copy this folder and nothing else.
cmake_minimum_required(VERSION 3.21)
foreach(var ASSETS MANIFEST OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stage_pack.cmake needs -D${var}=...")
  endif()
endforeach()

# Every picture some atlas page holds, from the pages' frames files.
file(GLOB frame_files LIST_DIRECTORIES false "${ASSETS}/Atlas_*.frames")
if(NOT frame_files)
  message(FATAL_ERROR "no atlas frames in ${ASSETS}: build the asset pack first")
endif()
set(on_pages "")
foreach(frames ${frame_files})
  get_filename_component(stem "${frames}" NAME_WE)
  if(NOT EXISTS "${ASSETS}/${stem}.png")
    message(FATAL_ERROR "${frames} has no page ${stem}.png")
  endif()
  file(STRINGS "${frames}" lines REGEX "^frame ")
  foreach(line IN LISTS lines)
    # frame X Y WIDTH HEIGHT NAME, the name to the end of the line (it may hold spaces)
    if(NOT line MATCHES "^frame +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +(.+)$")
      message(FATAL_ERROR "${frames}: not a frame line: ${line}")
    endif()
    list(APPEND on_pages "${CMAKE_MATCH_1}")
  endforeach()
endforeach()

file(GLOB candidates LIST_DIRECTORIES false RELATIVE "${ASSETS}"
  "${ASSETS}/*.png" "${ASSETS}/*.frames" "${ASSETS}/*.mp3" "${ASSETS}/*.plist" "${ASSETS}/*.TTF")
list(SORT candidates)
set(shipped "")
foreach(name IN LISTS candidates)
  list(FIND on_pages "${name}" held)
  if(held EQUAL -1)
    list(APPEND shipped "${name}")
  endif()
endforeach()
file(GLOB manifests LIST_DIRECTORIES false RELATIVE "${MANIFEST}" "${MANIFEST}/*.txt")
list(SORT manifests)

# Staged beside the old folder and swapped in whole, so nothing of an earlier pack lingers.
set(staging "${OUT}.staging")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}/manifest")
set(index "")
foreach(name IN LISTS shipped)
  file(COPY_FILE "${ASSETS}/${name}" "${staging}/${name}")
  string(APPEND index "${name}\n")
endforeach()
foreach(name IN LISTS manifests)
  file(COPY_FILE "${MANIFEST}/${name}" "${staging}/manifest/${name}")
  string(APPEND index "manifest/${name}\n")
endforeach()
file(WRITE "${staging}/pack.txt" "${index}")
file(REMOVE_RECURSE "${OUT}")
file(RENAME "${staging}" "${OUT}")
list(LENGTH shipped files)
list(LENGTH on_pages held)
message(STATUS "Shipping pack: ${files} files (${held} pictures only on their atlas pages) in ${OUT}")
