/*
 * Checks how ReadRunOptions turns an argument vector into a CommandLine, meaning the project path
 * and the preview flag, and the text that ProjectLine, PreviewLine and WritePreviewLine produce.
 * Read turns a list of strings into a null-terminated argv with a program name in front. The table
 * test then feeds each row through it and compares the path as UTF-8 text. The rows cover several
 * rules: the defaults, dropping a trailing project.json only on an exact match, last setting wins,
 * a --project with no value is ignored, unknown double-dash options are skipped, and single-dash
 * words are taken as positional paths.
 */
#include "app/CommandLine.h"
#include "app/RunOptions.h"

#include "core/FileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// argv points into the caller's strings, so it is only valid during this call; argc leaves out the
// trailing nullptr, so argv[argc] is null as the C convention requires.
CommandLine Read(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv{"marrowvane"};
    for (const std::string& argument : arguments)
    {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    return ReadRunOptions(static_cast<int>(argv.size() - 1), argv.data()).commandLine;
}

TEST(CommandLineTest, ReadsTheProjectPathAndThePreviewFlag)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::string projectPath; // exactly as the path's text
        bool preview;
    };
    // One worked row: {"--project", "games/Pong/project.json"} drops the file name and gives
    // games/Pong. A bare "project.json" gives its empty parent, which ProjectLine later prints as
    // ".".
    const Case cases[] = {
        {{}, "samples/BasicGame", false},
        {{"--project", "games/Pong/project.json"}, "games/Pong", false},
        {{"--project", "games/Pong"}, "games/Pong", false},
        {{"--project", "games/Pong/"}, "games/Pong/", false},
        {{"--project", "games/Pong/PROJECT.JSON"}, "games/Pong/PROJECT.JSON", false}, // exact, case-sensitive
        {{"--project", "games/Pong/project.json/"}, "games/Pong/project.json/", false},
        {{"--project", "games/Pong/my-project.json"}, "games/Pong/my-project.json", false},
        {{"--project", "project.json"}, "", false}, // the parent of a bare file name
        {{"--project", "/srv/games/Pong/project.json"}, "/srv/games/Pong", false},
        {{"games/A", "games/B"}, "games/B", false}, // the last setting wins
        {{"--project", "games/A", "games/B"}, "games/B", false},
        {{"games/B", "--project", "games/A"}, "games/A", false},
        {{"--project", "games/A/project.json", "--project", "games/B"}, "games/B", false},
        {{"--project"}, "samples/BasicGame", false}, // no value: ignored
        {{"games/A", "--project"}, "games/A", false},
        {{"--verbose"}, "samples/BasicGame", false},
        {{"--project=games/A"}, "samples/BasicGame", false},
        {{"--Preview"}, "samples/BasicGame", false},
        {{"--PROJECT", "games/A"}, "games/A", false}, // not the option, so games/A is positional
        {{"-x"}, "-x", false},                        // one dash is a directory
        {{"-"}, "-", false},
        {{""}, "", false},
        {{"--"}, "samples/BasicGame", false},
        {{"--preview"}, "samples/BasicGame", true},
        {{"--preview", "games/A"}, "games/A", true},
        {{"games/A", "--preview", "--preview"}, "games/A", true},
        {{"--project", "--preview"}, "--preview", false}, // the value is consumed whatever it is
        {{"--project", "--project", "games/A"}, "games/A", false},
        {{"games/My Game \xC3\xA4"}, "games/My Game \xC3\xA4", false},
    };
    for (const Case& item : cases)
    {
        // Each argument goes in brackets, e.g. "[--project] [games/A] ", so a failing row names
        // its own input and an empty argument still shows as "[]".
        std::string trace;
        for (const std::string& argument : item.arguments)
        {
            trace += "[" + argument + "] ";
        }
        SCOPED_TRACE(trace);
        const CommandLine commandLine = Read(item.arguments);
        // Compared as UTF-8 text, so the last row's non-ASCII bytes must come back unchanged.
        EXPECT_EQ(PathToUtf8(commandLine.projectPath), item.projectPath);
        EXPECT_EQ(commandLine.preview, item.preview);
    }
}

TEST(CommandLineTest, AnEmptyArgumentVectorGivesTheDefaults)
{
    const char* const programOnly[] = {"marrowvane", nullptr};
    // Covers three inputs: argc 0 with a null argv, argc 0 with a program name, and argc 1. All
    // must give the defaults, so ReadRunOptions must not read argv when argc is 0.
    for (const CommandLine& commandLine :
         {ReadRunOptions(0, nullptr).commandLine, ReadRunOptions(0, programOnly).commandLine,
          ReadRunOptions(1, programOnly).commandLine})
    {
        EXPECT_EQ(PathToUtf8(commandLine.projectPath), "samples/BasicGame");
        EXPECT_FALSE(commandLine.preview);
    }
}

TEST(CommandLineTest, ProjectLineNamesThePathAsRead)
{
    // The line is the path's text plus a newline; only an empty path is replaced by ".".
    EXPECT_EQ(ProjectLine("games/A"), "games/A\n");
    EXPECT_EQ(ProjectLine(PathFromUtf8("games/My Game \xC3\xA4")), "games/My Game \xC3\xA4\n");
    EXPECT_EQ(ProjectLine(""), ".\n"); // --project project.json: the current folder
}

TEST(CommandLineTest, PreviewLineNamesThePathAsGiven)
{
    EXPECT_EQ(PreviewLine("games/A"), "[Info] Preview mode enabled for project: games/A\n");
    // The path is printed as given, without normalising "./" or "..", and an empty path leaves
    // nothing after the colon.
    EXPECT_EQ(PreviewLine("./games/../A/"), "[Info] Preview mode enabled for project: ./games/../A/\n");
    EXPECT_EQ(PreviewLine(""), "[Info] Preview mode enabled for project: \n");

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Both streams are captured beforehand, so the test also shows that nothing goes to standard
    // error.
    WritePreviewLine("games/A");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[Info] Preview mode enabled for project: games/A\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace Marrowvane
