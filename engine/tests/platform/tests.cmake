# The window tests push events through SDL's own queue, and the Xvfb test
# reads the real window back from the X server.
target_link_libraries(${target} PRIVATE PkgConfig::SDL2 PkgConfig::X11)
# On Windows the Win32 binding's tests come beside the portable ones.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/win32/tests.cmake)
endif()
