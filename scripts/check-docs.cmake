# Checks the code in README.md and docs/*.md, run as
#   cmake -DMODE=copies -DSOURCE_DIR=<tree> -P scripts/check-docs.cmake
#   cmake -DMODE=games -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch> -DDOTNET=<dotnet> -P scripts/check-docs.cmake
#
# A code block is a whole game when the line right before its ```csharp line
# (at the start of the line) is
#   <!-- whole game -->
# or, when the block is a copy of a file of the tree,
#   <!-- whole game, as engine/templates/marrowvane-game/Main.cs -->
# MODE=copies: every block marked "as PATH" must be that file, byte for byte;
# the template's Main.cs must be one of them (docs/getting-started.md shows it).
# MODE=games: every whole game is compiled against the game API, all in one
# scratch project (one dotnet build), so each must have a namespace of its own.
cmake_minimum_required(VERSION 3.20)

set(template_main "engine/templates/marrowvane-game/Main.cs")
set(marker_start "<!-- whole game")
set(fence_start "```csharp\n")
set(fence_end "\n```")

file(GLOB pages RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/docs/*.md")
list(PREPEND pages README.md)

set(game_count 0)
set(template_shown OFF)
if(MODE STREQUAL "games")
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}")
endif()

foreach(page IN LISTS pages)
  file(READ "${SOURCE_DIR}/${page}" text)
  set(block 0)
  while(TRUE)
    string(FIND "${text}" "\n${marker_start}" at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${text}" ${at} -1 text)
    string(FIND "${text}" "-->\n" marker_end)
    if(marker_end EQUAL -1)
      message(FATAL_ERROR "${page}: a \"${marker_start}\" mark does not end with --> on its line")
    endif()
    string(SUBSTRING "${text}" 0 ${marker_end} marker)
    math(EXPR after "${marker_end} + 4")
    string(SUBSTRING "${text}" ${after} -1 text)
    string(FIND "${text}" "${fence_start}" fence)
    if(NOT fence EQUAL 0)
      message(FATAL_ERROR "${page}: \"${marker} -->\" is not followed by a ```csharp line")
    endif()
    string(LENGTH "${fence_start}" skip)
    string(SUBSTRING "${text}" ${skip} -1 text)
    string(FIND "${text}" "${fence_end}" close)
    if(close EQUAL -1)
      message(FATAL_ERROR "${page}: the code block after \"${marker} -->\" is not closed")
    endif()
    math(EXPR code_length "${close} + 1")
    string(SUBSTRING "${text}" 0 ${code_length} code)
    string(SUBSTRING "${text}" ${code_length} -1 text)
    math(EXPR block "${block} + 1")

    if(MODE STREQUAL "copies" AND marker MATCHES "^<!-- whole game, as ([^ ]+) *$")
      set(copied "${CMAKE_MATCH_1}")
      if(NOT EXISTS "${SOURCE_DIR}/${copied}")
        message(FATAL_ERROR "${page}: its code block ${block} is marked as a copy of ${copied}, which does not exist")
      endif()
      file(READ "${SOURCE_DIR}/${copied}" original)
      if(NOT code STREQUAL original)
        message(FATAL_ERROR "${page}: its code block ${block} differs from ${copied}; copy the file into the page again")
      endif()
      if(copied STREQUAL template_main)
        set(template_shown ON)
      endif()
    elseif(MODE STREQUAL "games")
      string(REGEX REPLACE "[^A-Za-z0-9]" "_" name "${page}")
      file(WRITE "${WORK_DIR}/${name}_${block}.cs" "${code}")
      math(EXPR game_count "${game_count} + 1")
    endif()
  endwhile()
endforeach()

if(MODE STREQUAL "copies")
  if(NOT template_shown)
    message(FATAL_ERROR "No page shows ${template_main} in a block marked \"${marker_start}, as ${template_main} -->\" (docs/getting-started.md should)")
  endif()
  message(STATUS "The pages' copies of files match them")
elseif(MODE STREQUAL "games")
  if(game_count EQUAL 0)
    message(FATAL_ERROR "No code block is marked \"${marker_start} -->\" in README.md or docs/")
  endif()
  file(WRITE "${WORK_DIR}/DocsGames.csproj" "<Project Sdk=\"Microsoft.NET.Sdk\">
  <PropertyGroup>
    <TargetFramework>net8.0</TargetFramework>
    <Nullable>enable</Nullable>
    <ImplicitUsings>disable</ImplicitUsings>
    <TreatWarningsAsErrors>true</TreatWarningsAsErrors>
  </PropertyGroup>
  <ItemGroup>
    <ProjectReference Include=\"${SOURCE_DIR}/engine/csharp/Marrowvane/Marrowvane.csproj\" Private=\"false\" />
  </ItemGroup>
</Project>
")
  execute_process(
    COMMAND "${DOTNET}" build "${WORK_DIR}/DocsGames.csproj" -nologo -v quiet -clp:NoSummary -nodeReuse:false
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message("${output}")
    message(FATAL_ERROR "The whole games in README.md and docs/ do not compile (see above; the files are in ${WORK_DIR})")
  endif()
  message(STATUS "${game_count} whole games in README.md and docs/ compile")
else()
  message(FATAL_ERROR "MODE must be copies or games, not \"${MODE}\"")
endif()
