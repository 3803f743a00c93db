# Runs at `cmake --install`: publishes the script host beside the engine's
# executable (the first place the engine looks), packs the game API into a
# local NuGet feed and writes the new-game template with this install's paths.
# Set before it: MARROWVANE_DOTNET, MARROWVANE_CSHARP_DIR, MARROWVANE_TEMPLATES_DIR,
# MARROWVANE_VERSION, MARROWVANE_BINDIR, MARROWVANE_DATADIR (relative to the prefix).

# configure_file below reads C# source: "${...}" in it is text, not a variable.
cmake_policy(SET CMP0053 NEW)

set(ENV{MSBUILDDISABLENODEREUSE} 1)
set(ENV{DOTNET_CLI_TELEMETRY_OPTOUT} 1)
set(ENV{DOTNET_NOLOGO} 1)

# What the installed files name: the prefix as given. Where they are written:
# below DESTDIR, when one is set.
set(MARROWVANE_SHARE "${CMAKE_INSTALL_PREFIX}/${MARROWVANE_DATADIR}/marrowvane")
set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(shareDestination "$ENV{DESTDIR}${MARROWVANE_SHARE}")

function(marrowvane_dotnet verb project output)
  message(STATUS "dotnet ${verb}: ${project} -> ${output}")
  execute_process(
    COMMAND "${MARROWVANE_DOTNET}" ${verb} "${MARROWVANE_CSHARP_DIR}/${project}" -c Release -nologo -v quiet
      -nodeReuse:false "-p:Version=${MARROWVANE_VERSION}" -o "${output}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dotnet ${verb} of ${project} failed (exit code ${result})")
  endif()
endfunction()

marrowvane_dotnet(publish ScriptHost/Marrowvane.ScriptHost.csproj "${destination}/${MARROWVANE_BINDIR}/ScriptHost")
marrowvane_dotnet(pack Marrowvane/Marrowvane.csproj "${shareDestination}/packages")

set(MARROWVANE_PACKAGES "${MARROWVANE_SHARE}/packages")
set(MARROWVANE_SCHEMA "${MARROWVANE_SHARE}/schema/project.schema.json")
file(GLOB_RECURSE templateFiles RELATIVE "${MARROWVANE_TEMPLATES_DIR}" "${MARROWVANE_TEMPLATES_DIR}/*")
foreach(file IN LISTS templateFiles)
  message(STATUS "Installing: ${shareDestination}/templates/${file}")
  configure_file("${MARROWVANE_TEMPLATES_DIR}/${file}" "${shareDestination}/templates/${file}" @ONLY)
endforeach()
