# Run when installing: writes the menu entry and the manuals with the paths
# of this install and puts them in place. CMAKE_INSTALL_PREFIX is the prefix
# being installed to; file(INSTALL) adds DESTDIR. Set by the install rule:
#   KESTRUNE_VERSION
#   KESTRUNE_BIN_DIR, KESTRUNE_DATA_DIR, KESTRUNE_SHARE_DIR, KESTRUNE_MAN_DIR
#     the folders, relative to the prefix unless absolute
#   KESTRUNE_TEMPLATES  the .in files

function(under_prefix out path)
  if(IS_ABSOLUTE "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
  endif()
endfunction()

# The names the templates use.
under_prefix(KESTRUNE_FULL_BIN_DIR "${KESTRUNE_BIN_DIR}")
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
  if(name MATCHES "\\.desktop$")
    under_prefix(destination "${KESTRUNE_SHARE_DIR}/applications")
  else()
    string(REGEX REPLACE ".*\\.([1-8])$" "\\1" section "${name}")
    under_prefix(destination "${KESTRUNE_MAN_DIR}/man${section}")
  endif()
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${written}/${name}")
endforeach()
file(REMOVE_RECURSE "${written}")
