// --record-audio=PATH beside the other run options.
#include "app/RunOptions.h"

#include <gtest/gtest.h>

namespace Marrowvane
{
namespace
{

// Builds a two-entry argv with the program name first, so the parser sees exactly one option.
RunOptionsResult ReadOne(const char* argument)
{
    const char* const argv[] = {"marrowvane", argument};
    return ReadRunOptions(2, argv);
}

TEST(RecordAudioOption, TakesAPathAndRefusesAnEmptyOne)
{
    const RunOptionsResult given = ReadOne("--record-audio=out/sound.wav");
    ASSERT_TRUE(given.error.empty()) << given.error;
    EXPECT_EQ(given.options.recording, std::filesystem::path("out/sound.wav"));
    // A run without --record-audio leaves recording empty, so it tests false. An empty path after
    // "=" is an error that quotes the argument as it was given.
    EXPECT_FALSE(ReadOne("--headless").options.recording);
    EXPECT_EQ(ReadOne("--record-audio=").error, "--record-audio needs a file path: --record-audio=");
    EXPECT_NE(Usage().find("--record-audio=PATH"), std::string::npos);
}

} // namespace
} // namespace Marrowvane
