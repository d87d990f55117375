# The engine's modules: one static library per folder, declared lowest first.
# A module sees the headers of exactly the modules it uses (and of those they
# use): each module's include root holds only a link to its own folder, so an
# include of any other module's header does not even resolve. Before a module
# compiles, its includes are checked against the same list, so an upward
# include fails the build with a line that names both modules.

# kestrune_module(NAME [FOLDER dir] [USES module...] [SOURCES file...] [HEADERS file...] [LIBS lib...])
#   FOLDER defaults to NAME; USES must name modules declared before this one.
#   HEADERS: the module is only these headers of its folder (the platform
#   contract, whose folder holds the backends too).
function(kestrune_module name)
  cmake_parse_arguments(M "" "FOLDER" "USES;SOURCES;HEADERS;LIBS" ${ARGN})
  if(NOT M_FOLDER)
    set(M_FOLDER ${name})
  endif()
  get_property(declared GLOBAL PROPERTY KESTRUNE_MODULE_NAMES)
  set(sees ${name})
  foreach(used IN LISTS M_USES)
    if(NOT used IN_LIST declared)
      message(FATAL_ERROR "module `${name}` uses `${used}`, which is not declared before it: "
                          "the module order runs lowest first and has no circles")
    endif()
    get_property(below GLOBAL PROPERTY KESTRUNE_SEES_${used})
    list(APPEND sees ${below})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL APPEND PROPERTY KESTRUNE_MODULE_NAMES ${name})
  set_property(GLOBAL PROPERTY KESTRUNE_FOLDER_${name} ${M_FOLDER})
  set_property(GLOBAL PROPERTY KESTRUNE_SEES_${name} ${sees})

  # The include root: <build>/modules/<name>/<folder> links to the folder.
  set(root ${CMAKE_BINARY_DIR}/modules/${name})
  if(M_HEADERS)
    file(MAKE_DIRECTORY ${root}/${M_FOLDER})
    foreach(header IN LISTS M_HEADERS)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${M_FOLDER}/${header} ${root}/${M_FOLDER}/${header} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${M_FOLDER} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${M_FOLDER} ${root}/${M_FOLDER} SYMBOLIC)
  endif()

  list(TRANSFORM M_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/${M_FOLDER}/)
  # A folder of headers only (the platform contract) is an interface library.
  set(kind STATIC)
  set(scope PUBLIC)
  if(NOT M_SOURCES)
    set(kind INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(kestrune_${name} ${kind} ${M_SOURCES})
  target_include_directories(kestrune_${name} ${scope} ${root})
  list(TRANSFORM M_USES PREPEND kestrune_ OUTPUT_VARIABLE used_targets)
  target_link_libraries(kestrune_${name} ${scope} ${used_targets} ${M_LIBS})

  # The include check, run again whenever one of the module's files changes.
  if(M_HEADERS)
    list(TRANSFORM M_HEADERS PREPEND ${CMAKE_SOURCE_DIR}/${M_FOLDER}/ OUTPUT_VARIABLE checked)
  else()
    file(GLOB checked CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${M_FOLDER}/*.h ${CMAKE_SOURCE_DIR}/${M_FOLDER}/*.cpp
         ${CMAKE_SOURCE_DIR}/${M_FOLDER}/*.c)
  endif()
  set(rules "")
  foreach(m IN LISTS declared ITEMS ${name})
    get_property(folder GLOBAL PROPERTY KESTRUNE_FOLDER_${m})
    list(APPEND rules "${m}=${folder}")
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/modules/${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DMODULE=${name}" "-DSEES=${sees}" "-DRULES=${rules}"
            "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}" "-DFILES=${checked}" "-DSTAMP=${stamp}"
            -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${checked} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes of module ${name}"
    VERBATIM)
  add_custom_target(kestrune_${name}_includes DEPENDS ${stamp})
  add_dependencies(kestrune_${name} kestrune_${name}_includes)
endfunction()
