# The window tests push events through SDL's own queue, and the Xvfb test
# reads the real window back from the X server.
target_link_libraries(${target} PRIVATE PkgConfig::SDL2 PkgConfig::X11)
