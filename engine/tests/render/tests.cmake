# The renderer tests resize the offscreen window and decode screenshots.
if(MARROWVANE_PLATFORM STREQUAL "sdl")
  target_link_libraries(${target} PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
elseif(MARROWVANE_PLATFORM STREQUAL "win32")
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support/HeadlessWindows.cpp)
endif()
