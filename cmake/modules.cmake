# The engine's modules: one static library per folder, declared lowest first.
# A module sees the headers of exactly the modules it uses (and of those they
# use): each module's include root holds only a link to its own folder, so an
# include of any other module's header does not even resolve. Before a module
# compiles, its includes are checked against the same list, so an upward
# include fails the build with a line that names both modules.

# kestrune_module(NAME [FOLDER dir] [USES module...] [SOURCES file...] [HEADERS file...] [LIBS lib...])
#   FOLDER defaults to NAME; USES must name modules declared before this one.
#   HEADERS: what the module offers. The modules that use it see only these
#   headers of its folder; the module's own files see all of them. Without
#   HEADERS every header of the folder is offered.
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
  # The headers a module keeps to itself, for the include check of those
  # declared after it.
  if(M_HEADERS)
    file(GLOB all_headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${M_FOLDER}/*.h)
    list(TRANSFORM M_HEADERS PREPEND ${M_FOLDER}/ OUTPUT_VARIABLE offered)
    list(REMOVE_ITEM all_headers ${offered})
    set_property(GLOBAL PROPERTY KESTRUNE_KEPT_${name} ${all_headers})
  endif()

  # The include root of its users: <build>/modules/<name>/<folder> links to
  # the folder, or holds links to the offered headers alone; the module's own
  # files also see <build>/modules/<name>-own/<folder>, the whole folder.
  set(root ${CMAKE_BINARY_DIR}/modules/${name})
  set(own_root ${CMAKE_BINARY_DIR}/modules/${name}-own)
  get_filename_component(own_parent ${own_root}/${M_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${own_parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${M_FOLDER} ${own_root}/${M_FOLDER} SYMBOLIC)
  if(M_HEADERS)
    file(REMOVE_RECURSE ${root}/${M_FOLDER})
    file(MAKE_DIRECTORY ${root}/${M_FOLDER})
    foreach(header IN LISTS M_HEADERS)
      if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${M_FOLDER}/${header})
        message(FATAL_ERROR "module `${name}` offers ${M_FOLDER}/${header}, which does not exist")
      endif()
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${M_FOLDER}/${header} ${root}/${M_FOLDER}/${header} SYMBOLIC)
    endforeach()
  else()
    # A folder of links left by an earlier configuration that offered headers.
    if(IS_DIRECTORY ${root}/${M_FOLDER} AND NOT IS_SYMLINK ${root}/${M_FOLDER})
      file(REMOVE_RECURSE ${root}/${M_FOLDER})
    endif()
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
  if(M_SOURCES)
    target_include_directories(kestrune_${name} BEFORE PRIVATE ${own_root})
  endif()
  list(TRANSFORM M_USES PREPEND kestrune_ OUTPUT_VARIABLE used_targets)
  target_link_libraries(kestrune_${name} ${scope} ${used_targets} ${M_LIBS})

  # The include check, run again whenever one of the module's files changes.
  file(GLOB checked CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${M_FOLDER}/*.h ${CMAKE_SOURCE_DIR}/${M_FOLDER}/*.cpp
       ${CMAKE_SOURCE_DIR}/${M_FOLDER}/*.c)
  set(rules "")
  set(kept "")
  foreach(m IN LISTS declared ITEMS ${name})
    get_property(folder GLOBAL PROPERTY KESTRUNE_FOLDER_${m})
    list(APPEND rules "${m}=${folder}")
    if(NOT m STREQUAL name)
      get_property(kept_by_m GLOBAL PROPERTY KESTRUNE_KEPT_${m})
      list(APPEND kept ${kept_by_m})
    endif()
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/modules/${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DMODULE=${name}" "-DSEES=${sees}" "-DRULES=${rules}" "-DKEPT=${kept}"
            "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}" "-DFILES=${checked}" "-DSTAMP=${stamp}"
            -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${checked} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes of module ${name}"
    VERBATIM)
  add_custom_target(kestrune_${name}_includes DEPENDS ${stamp})
  add_dependencies(kestrune_${name} kestrune_${name}_includes)
endfunction()
