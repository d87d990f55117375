# Cross build for 64-bit Windows with mingw-w64. The posix thread flavour of
# the compiler is the one whose C++ library has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTRUNE_MINGW_PREFIX x86_64-w64-mingw32)
find_program(KESTRUNE_MINGW_CC NAMES ${KESTRUNE_MINGW_PREFIX}-gcc-posix ${KESTRUNE_MINGW_PREFIX}-gcc REQUIRED)
find_program(KESTRUNE_MINGW_CXX NAMES ${KESTRUNE_MINGW_PREFIX}-g++-posix ${KESTRUNE_MINGW_PREFIX}-g++ REQUIRED)
set(CMAKE_C_COMPILER ${KESTRUNE_MINGW_CC})
set(CMAKE_CXX_COMPILER ${KESTRUNE_MINGW_CXX})
set(CMAKE_RC_COMPILER ${KESTRUNE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTRUNE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config too looks only at Windows libraries, never at the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${KESTRUNE_MINGW_PREFIX}/lib/pkgconfig:/usr/${KESTRUNE_MINGW_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# ctest runs each test executable through Wine, in a prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
