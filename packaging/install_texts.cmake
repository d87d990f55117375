# Run when installing: writes the menu entry and the manuals with the paths
# of this install and puts them in place, the manuals compressed; puts the
# copyright and the compressed change log in the documentation folder.
# CMAKE_INSTALL_PREFIX is the prefix being installed to; file(INSTALL) adds
# DESTDIR. Set by the install rule:
#   KESTRUNE_VERSION
#   KESTRUNE_GAMES_DIR, KESTRUNE_DATA_DIR, KESTRUNE_SHARE_DIR, KESTRUNE_MAN_DIR,
#   KESTRUNE_DOC_DIR  the folders, relative to the prefix unless absolute
#   KESTRUNE_TEMPLATES  the .in files
#   KESTRUNE_DOCS       the copyright and the change log

function(under_prefix out path)
  if(IS_ABSOLUTE "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
  endif()
endfunction()

# gzip -9n: the best compression and no name or time stamp inside, so the
# same text always compresses to the same bytes.
function(compressed out file)
  execute_process(COMMAND gzip -9n -c "${file}" OUTPUT_FILE "${file}.gz" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
  set(${out} "${file}.gz" PARENT_SCOPE)
endfunction()

# The names the templates use.
under_prefix(KESTRUNE_FULL_GAMES_DIR "${KESTRUNE_GAMES_DIR}")
under_prefix(KESTRUNE_FULL_DATA_DIR "${KESTRUNE_DATA_DIR}")

# Written outside the build tree: an install run through sudo must leave no
# files of root's in the user's build.
set(scratch "$ENV{TMPDIR}")
if(NOT scratch)
  set(scratch /tmp)
endif()
string(RANDOM LENGTH 12 tag)
set(written "${scratch}/kestrune-install-${tag}")
file(MAKE_DIRECTORY "${written}")

foreach(template IN LISTS KESTRUNE_TEMPLATES)
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  configure_file("${template}" "${written}/${name}" @ONLY)
  set(file "${written}/${name}")
  if(name MATCHES "\\.desktop$")
    under_prefix(destination "${KESTRUNE_SHARE_DIR}/applications")
  else()
    string(REGEX REPLACE ".*\\.([1-8])$" "\\1" section "${name}")
    under_prefix(destination "${KESTRUNE_MAN_DIR}/man${section}")
    compressed(file "${file}")
  endif()
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${file}")
endforeach()

under_prefix(doc_destination "${KESTRUNE_DOC_DIR}")
foreach(doc IN LISTS KESTRUNE_DOCS)
  get_filename_component(name "${doc}" NAME)
  configure_file("${doc}" "${written}/${name}" COPYONLY)
  set(file "${written}/${name}")
  if(name STREQUAL "changelog")
    compressed(file "${file}")
  endif()
  file(INSTALL DESTINATION "${doc_destination}" TYPE FILE FILES "${file}")
endforeach()
file(REMOVE_RECURSE "${written}")
