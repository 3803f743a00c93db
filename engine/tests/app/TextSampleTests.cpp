// samples/Text from end to end against its picture in docs/Text.png, pixel for
// pixel: the text rule, the glyphs and C# measuring, through the real script
// host.
#include "app/EngineProcess.h"
#include "app/Picture.h"
#include "support/RealScriptHost.h"

#include <gtest/gtest.h>

namespace Marrowvane
{
namespace
{

// A full engine run of the sample must match the picture kept in the docs exactly.
TEST(TextSample, DrawsExactlyItsPictureInTheDocs)
{
    // Skips instead of failing when the .NET script host has no runtime to run on.
    if (!Testing::DotnetOnPath())
    {
        GTEST_SKIP() << "dotnet is not installed, so the .NET script host cannot run here";
    }
    const std::filesystem::path sample = Testing::SourceDirectory() / "samples/Text";
    ASSERT_TRUE(std::filesystem::exists(sample / "bin/Debug/net8.0/TextSample.dll"))
        << "build it with scripts/build-csharp.sh";

    const auto folder = Testing::MakeTempFolder("textsample");
    const auto shot = folder / "Text.png";
    Testing::EngineLaunch launch;
    // Runs from the source directory, while the screenshot goes to a temporary folder.
    launch.workingDirectory = Testing::SourceDirectory();
    launch.arguments = {"--headless", "--fixed-dt=0.0166667", "--frames=3", "--screenshot=" + shot.string(),
                        sample.string()};
    const Testing::EngineRun run = Testing::RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // Any standard-error output fails the run, even when the exit code is 0.
    EXPECT_EQ(run.err, "");

    const Testing::Picture picture(shot);
    const Testing::Picture expected(Testing::SourceDirectory() / "docs/Text.png");
    ASSERT_TRUE(picture.Loaded());
    ASSERT_TRUE(expected.Loaded());
    // The sizes must match before the loop, so At stays inside both pictures.
    ASSERT_EQ(picture.Width(), expected.Width());
    ASSERT_EQ(picture.Height(), expected.Height());
    int different = 0;
    for (int y = 0; y < picture.Height(); ++y)
    {
        for (int x = 0; x < picture.Width(); ++x)
        {
            // Counts every differing pixel instead of stopping at the first one.
            different += picture.At(x, y) == expected.At(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(different, 0);
    // Only reached when no assertion returned early, so a failing run leaves its folder behind.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Marrowvane
