# Builds one static library a game folder from layers.txt. Each library is curbside_<folder>,
# linked PRIVATE to what its line names, and sees only the headers of those: every folder gets an
# include root of its own under the build tree (include/<folder>/<folder> links to the sources),
# so an include of a folder the line does not name does not compile. The narrow entry is an
# interface library, curbside_entry, whose include root holds just the entry headers.

set(CURBSIDE_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# Makes include/<root>/<path> point at the source file or folder <path>.
function(curbside_link_into root path)
  set(link ${CURBSIDE_INCLUDE_ROOTS}/${root}/${path})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${link})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${link} SYMBOLIC)
  endif()
endfunction()

function(curbside_layers file)
  file(STRINGS ${file} lines REGEX "^[a-z]")
  set(game_folders "")
  foreach(line ${lines})
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words folder)
    if(folder MATCHES "^(engine|tools|hosts|tests)")
      continue()
    endif()
    if(folder STREQUAL "entry")
      add_library(curbside_entry INTERFACE)
      foreach(header ${words})
        curbside_link_into(entry ${header})
      endforeach()
      target_include_directories(curbside_entry INTERFACE ${CURBSIDE_INCLUDE_ROOTS}/entry)
      # The game behind the entry: the top folder, which brings the rest along at link time.
      target_link_libraries(curbside_entry INTERFACE curbside_app stove)
      continue()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    set(target curbside_${folder})
    add_library(${target} STATIC ${sources})
    curbside_link_into(${folder} ${folder})
    target_include_directories(${target} PUBLIC ${CURBSIDE_INCLUDE_ROOTS}/${folder})
    target_link_libraries(${target} PRIVATE curbside_warnings)
    foreach(dep ${words})
      if(dep STREQUAL "engine")
        target_link_libraries(${target} PRIVATE stove)
      elseif(dep MATCHES "^engine/")
        # Engine folders come with the engine library; the include-order test keeps them apart.
      else()
        target_link_libraries(${target} PRIVATE curbside_${dep})
      endif()
    endforeach()
    list(APPEND game_folders ${target})
  endforeach()
  set(CURBSIDE_GAME_LIBRARIES ${game_folders} PARENT_SCOPE)
endfunction()
