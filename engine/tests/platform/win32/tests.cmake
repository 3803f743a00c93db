# The Win32 binding's own tests, for the Windows build, run under Wine.
# marrowvane_tests_win32 shows real windows: xvfb-run starts an X server of
# its own for it, and it runs in a Wine prefix of its own, whose server is
# stopped first, since a Wine session keeps the display its first program
# found (none, in the shared prefix) for every later one.
# marrowvane_tests_win32_headless runs with no display at all, in a process
# of its own, since a headless request holds for the whole process.
find_program(MARROWVANE_XVFB_RUN xvfb-run REQUIRED)
find_program(MARROWVANE_WINESERVER wineserver REQUIRED)
function(marrowvane_win32_tests name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE marrowvane GTest::gtest_main user32 gdi32)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/engine/tests)
  target_compile_definitions(${name} PRIVATE MARROWVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
file(GLOB marrowvane_win32_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(REMOVE_ITEM marrowvane_win32_test_sources ${CMAKE_CURRENT_LIST_DIR}/Win32HeadlessTests.cpp)
marrowvane_win32_tests(marrowvane_tests_win32 ${marrowvane_win32_test_sources})
marrowvane_win32_tests(marrowvane_tests_win32_headless ${CMAKE_CURRENT_LIST_DIR}/Win32HeadlessTests.cpp)
add_test(NAME marrowvane_tests_win32
  COMMAND ${MARROWVANE_XVFB_RUN} -a -s "-screen 0 1600x1000x24 -nolisten tcp"
          sh -c "\"$1\" -k 2>/dev/null; exec \"$2\" \"$3\" --gtest_brief=1" sh
          ${MARROWVANE_WINESERVER} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:marrowvane_tests_win32>)
set_tests_properties(marrowvane_tests_win32 PROPERTIES TIMEOUT 900
  ENVIRONMENT "WINEPREFIX=${MARROWVANE_WINEPREFIX}-display;WINEDEBUG=-all")
add_test(NAME marrowvane_tests_win32_headless
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:marrowvane_tests_win32_headless> --gtest_brief=1)
set_tests_properties(marrowvane_tests_win32_headless PROPERTIES TIMEOUT 900
  ENVIRONMENT "WINEPREFIX=${MARROWVANE_WINEPREFIX};WINEDEBUG=-all")
