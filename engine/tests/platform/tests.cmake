# The window tests push events through SDL's own queue, and the Xvfb test
# reads the real window back from the X server. On Windows the Win32
# binding's tests come beside the portable ones instead.
if(MARROWVANE_PLATFORM STREQUAL "win32")
  include(${CMAKE_CURRENT_LIST_DIR}/win32/tests.cmake)
elseif(MARROWVANE_PLATFORM STREQUAL "sdl")
  target_link_libraries(${target} PRIVATE PkgConfig::SDL2)
  if(TARGET PkgConfig::X11)
    target_link_libraries(${target} PRIVATE PkgConfig::X11)
  endif()
endif()
