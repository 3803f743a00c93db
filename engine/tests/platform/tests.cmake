# The window tests push events through SDL's own queue, and the Xvfb test
# reads the real window back from the X server. On Windows the Win32
# binding's tests come beside the portable ones instead.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/win32/tests.cmake)
else()
  target_link_libraries(${target} PRIVATE PkgConfig::SDL2 PkgConfig::X11)
endif()
