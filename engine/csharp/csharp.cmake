# The C# side, when `dotnet` is on PATH: its tests as two CTest tests (the
# game API's own, csharp_api_tests, and the script host's, csharp_tests), its
# part of the install, and the install's test.
# `dotnet test` builds what changed first. Labelled no-sanitize: the
# sanitizer pass has nothing to add to managed code.
find_program(MARROWVANE_DOTNET dotnet)
if(MARROWVANE_DOTNET)
  add_test(NAME csharp_tests
    COMMAND ${MARROWVANE_DOTNET} test ${CMAKE_CURRENT_LIST_DIR}/ScriptHost.Tests/Marrowvane.ScriptHost.Tests.csproj
      --nologo -v quiet --logger "console;verbosity=minimal")
  # The C# tests and the install test both build the C# projects in the
  # source tree: never at the same time.
  add_test(NAME csharp_api_tests
    COMMAND ${MARROWVANE_DOTNET} test ${CMAKE_CURRENT_LIST_DIR}/Marrowvane.Tests/Marrowvane.Tests.csproj
      --nologo -v quiet --logger "console;verbosity=minimal")
  set_tests_properties(csharp_tests csharp_api_tests PROPERTIES
    LABELS no-sanitize
    RESOURCE_LOCK marrowvane_csharp_build
    TIMEOUT 900
    ENVIRONMENT "MSBUILDDISABLENODEREUSE=1;DOTNET_CLI_TELEMETRY_OPTOUT=1;DOTNET_NOLOGO=1")

  # Every code block of README.md and docs/ marked as a whole game compiles
  # against the game API (scripts/check-docs.cmake, one scratch project). It
  # builds the game API in the source tree too.
  add_test(NAME docs_games_compile
    COMMAND ${CMAKE_COMMAND} -DMODE=games -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DWORK_DIR=${CMAKE_BINARY_DIR}/docs-games -DDOTNET=${MARROWVANE_DOTNET}
      -P ${PROJECT_SOURCE_DIR}/scripts/check-docs.cmake)
  set_tests_properties(docs_games_compile PROPERTIES
    LABELS no-sanitize
    RESOURCE_LOCK marrowvane_csharp_build
    TIMEOUT 300
    ENVIRONMENT "MSBUILDDISABLENODEREUSE=1;DOTNET_CLI_TELEMETRY_OPTOUT=1;DOTNET_NOLOGO=1")

  # The installed engine: the script host, the game API package and the
  # new-game template (engine/csharp/install.cmake).
  install(CODE "
    set(MARROWVANE_DOTNET \"${MARROWVANE_DOTNET}\")
    set(MARROWVANE_CSHARP_DIR \"${CMAKE_CURRENT_LIST_DIR}\")
    set(MARROWVANE_TEMPLATES_DIR \"${PROJECT_SOURCE_DIR}/engine/templates\")
    set(MARROWVANE_VERSION \"${PROJECT_VERSION}\")
    set(MARROWVANE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(MARROWVANE_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install.cmake)

  # A new user's path: install, template, build, run from elsewhere.
  add_test(NAME install_and_template
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-install.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_and_template PROPERTIES
    LABELS no-sanitize
    RESOURCE_LOCK marrowvane_csharp_build
    TIMEOUT 300)
else()
  message(STATUS "dotnet not found: the C# tests are not registered")
endif()
