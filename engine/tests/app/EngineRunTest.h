#pragma once

// The fixture of the end-to-end tests: the real engine executable, headless,
// with the stand-in script host behind the real dotnet lookup.
#include "app/EngineProcess.h"
#include "app/Picture.h"
#include "support/StandInScriptHost.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Marrowvane::Testing
{

inline const char* const defaultProject = R"({
  "name": "Game",
  "mainClass": "Game.Main",
  "mainAssembly": "Game.dll",
  "width": 64,
  "height": 48,
  "backgroundColor": "#102030",
  "enableFrameLimiter": false
})";

// A source layout in a temporary folder: layout/samples/Game with its
// project.json and a dummy game assembly, and a dummy script host where the
// engine looks for it relative to a sample project.
class EngineRunTest : public ::testing::Test
{
public: // the case tables below prepare the fixture from outside
    std::filesystem::path root;
    std::filesystem::path project;
    std::filesystem::path scriptHost;
    std::filesystem::path record;
    EngineLaunch launch;

    void SetUp() override
    {
        root = MakeTempFolder("app");
        project = root / "layout" / "samples" / "Game";
        scriptHost =
            root / "layout" / "engine/csharp/ScriptHost/bin/Debug/net8.0" / "Marrowvane.ScriptHost.dll";
        record = root / "record";
        WriteFile(project / "project.json", defaultProject);
        WriteFile(project / "Game.dll", "not really an assembly");
        WriteFile(scriptHost, "not really an assembly");
        std::filesystem::create_directories(root / "elsewhere");

        launch.workingDirectory = root / "elsewhere";
        launch.arguments = {"--headless", project.string()};
        for (const char* knob : StandIn::kAllKnobs)
        {
            launch.environment[knob] = std::nullopt;
        }
        launch.environment["DOTNET_ROOT"] = MARROWVANE_FAKE_DOTNET_DIR;
        launch.environment["SDL_VIDEODRIVER"] = "offscreen";
        launch.environment[StandIn::kRecordDir] = record.string();
    }

    void TearDown() override { std::filesystem::remove_all(root); }

    std::vector<std::string> ReceivedLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(ReadFile(record / StandIn::kReceivedFile));
        for (std::string line; std::getline(text, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::string> FrameLines() const
    {
        std::vector<std::string> frames;
        for (const std::string& line : ReceivedLines())
        {
            if (line.starts_with("FRAME|"))
            {
                frames.push_back(line);
            }
        }
        return frames;
    }

    static std::string TimeStepOf(const std::string& frameLine)
    {
        const auto start = frameLine.find('|') + 1;
        return frameLine.substr(start, frameLine.find('|', start) - start);
    }
};

inline std::string Describe(const EngineRun& run)
{
    return "exit " + std::to_string(run.exitCode) + " signal " + std::to_string(run.signal) + "\nstdout:\n" +
           run.out + "stderr:\n" + run.err;
}

} // namespace Marrowvane::Testing
