// The shared text layout vectors (engine/csharp/text-vectors.txt), which the
// C# tests read too: the engine lays out each text to the widths and height
// listed, as the C# side measures it.
#include "render/FontLibrary.h"
#include "render/TextLayout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Marrowvane
{
namespace
{

// Each case is one getline line, so a line break inside a text is written as <LF>; every one
// becomes a newline, searching from the start again after each replacement.
std::string DecodeLineBreaks(std::string text)
{
    for (std::size_t at; (at = text.find("<LF>")) != std::string::npos;)
    {
        text.replace(at, 4, "\n");
    }
    return text;
}

TEST(TextVectors, TheEngineLaysOutEveryTextAsListed)
{
    std::ifstream file(std::filesystem::path(MARROWVANE_SOURCE_DIR) / "engine/csharp/text-vectors.txt");
    std::string problem;
    const FontMetrics font = *FontMetrics::Read(BuiltInFontBytes(), problem);
    TextLayout layout;
    int cases = 0;
    for (std::string line; std::getline(file, line);)
    {
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        // A case line is size and wrap separated by a space, a tab, the text, a tab, then the
        // expected width, height and each line width.
        const std::size_t firstTab = line.find('\t');
        const std::size_t secondTab = line.find('\t', firstTab + 1);
        std::istringstream parameters(line.substr(0, firstTab));
        std::int32_t size = 0;
        std::int32_t wrap = 0;
        parameters >> size >> wrap;
        const std::string text = line.substr(firstTab + 1, secondTab - firstTab - 1);
        layout.LayOut(DecodeLineBreaks(text), font, font, size, wrap, TextAlign::Left);
        std::string measured = std::to_string(layout.Width()) + " " + std::to_string(layout.Height());
        for (const std::int64_t width : layout.LineWidths())
        {
            measured += " " + std::to_string(width);
        }
        // Comparing one string also catches a different line count; size, wrap and text are
        // printed on failure.
        EXPECT_EQ(measured, line.substr(secondTab + 1)) << line.substr(0, secondTab);
        ++cases;
    }
    // An unopened file makes getline fail at once, so this count keeps a missing file from
    // passing.
    EXPECT_GT(cases, 10);
}

} // namespace
} // namespace Marrowvane
