# Cross-builds the engine for 64-bit Windows with Debian's mingw-w64 (the
# posix thread model, for std::thread), and runs what it builds under Wine.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=engine/cmake/MingwW64Toolchain.cmake
#
# The executables link libgcc, libstdc++ and winpthread statically, so they
# need no mingw DLL beside them. Libraries Debian ships no mingw build of
# (FreeType, libogg, libvorbis, mpg123) come from scripts/windows-deps.sh, in
# MARROWVANE_WINDOWS_DEPS (build-windows/deps/prefix by default).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MARROWVANE_MINGW_TRIPLE x86_64-w64-mingw32)

find_program(CMAKE_C_COMPILER ${MARROWVANE_MINGW_TRIPLE}-gcc-posix)
find_program(CMAKE_CXX_COMPILER ${MARROWVANE_MINGW_TRIPLE}-g++-posix)
find_program(CMAKE_RC_COMPILER ${MARROWVANE_MINGW_TRIPLE}-windres)
if(NOT CMAKE_C_COMPILER OR NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "The mingw-w64 compilers were not found: apt-get install g++-mingw-w64-x86-64-posix")
endif()

if(NOT MARROWVANE_WINDOWS_DEPS)
  get_filename_component(MARROWVANE_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build-windows/deps/prefix" ABSOLUTE)
endif()
set(MARROWVANE_WINDOWS_DEPS "${MARROWVANE_WINDOWS_DEPS}" CACHE PATH
  "Prefix of the cross-built FreeType, libogg, libvorbis and mpg123 (scripts/windows-deps.sh)")
# try_compile projects read this file again; they get the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARROWVANE_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${MARROWVANE_MINGW_TRIPLE} "${MARROWVANE_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No mingw runtime DLL beside the executables.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Test programs, test discovery and add_test run through Wine.
find_program(MARROWVANE_WINE wine)
if(MARROWVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${MARROWVANE_WINE}")
endif()
