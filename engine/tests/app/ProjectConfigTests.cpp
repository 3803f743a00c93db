/*
 * Tests LoadProjectConfig, which reads the project.json inside a project directory into a
 * ProjectConfig and reports problems on standard error. Every case writes its JSON into a fresh
 * temporary "Pong" directory through the fixture and loads it with Load, which captures both
 * output streams around the loader and checks that nothing went to standard output. Results are
 * compared field by field against Baseline, the record a file naming only its main class yields,
 * with just the fields the case should alter changed. The tables cover each key and its fallback,
 * fallbacks taken from the record passed in, single-line failures, scriptHost command arrays,
 * unreadable and overlong paths, how the root is spelled, and very large files.
 */
#include "app/ProjectConfig.h"

#include "app/CommandValue.h"

#include "core/FileSystem.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Marrowvane
{
namespace
{

using namespace std::string_literals;

namespace fs = std::filesystem;
using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// One EXPECT per field, so a failure names the field that differs; scriptHost is not compared
// here, so the scriptHost tests check it themselves. Floats are compared exactly, so expected
// values must be written as the same float arithmetic.
void ExpectSameConfig(const ProjectConfig& actual, const ProjectConfig& expected)
{
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.root, expected.root);
    EXPECT_EQ(actual.mainAssembly, expected.mainAssembly);
    EXPECT_EQ(actual.mainClass, expected.mainClass);
    EXPECT_EQ(actual.startScene, expected.startScene);
    EXPECT_EQ(actual.window.width, expected.window.width);
    EXPECT_EQ(actual.window.height, expected.window.height);
    EXPECT_EQ(actual.window.title, expected.window.title);
    EXPECT_EQ(actual.backgroundColor, expected.backgroundColor);
    EXPECT_EQ(actual.pixelPerfect, expected.pixelPerfect);
    EXPECT_EQ(actual.targetFps, expected.targetFps);
    EXPECT_EQ(actual.enableFrameLimiter, expected.enableFrameLimiter);
    EXPECT_EQ(actual.maxDeltaTime, expected.maxDeltaTime);
    EXPECT_EQ(actual.fixedDeltaTime, expected.fixedDeltaTime);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
}

// The outcome of one load: the loader's return value, the record as the loader left it (kept even
// on failure), and the captured standard error.
struct LoadResult
{
    bool loaded = false;
    ProjectConfig config;
    std::string errors; // what went to standard error
};

// The record is taken by value so that a caller's record, such as the held one below, is what the
// loader starts from and falls back to; by default it starts from a default-constructed record.
LoadResult Load(const fs::path& projectPath, ProjectConfig config = {})
{
    // Both streams are captured before the call and released after it, so the loader's messages
    // never reach the test log.
    CaptureStdout();
    CaptureStderr();
    LoadResult result;
    result.loaded = LoadProjectConfig(projectPath, config);
    result.config = config;
    result.errors = GetCapturedStderr();
    // The loader reports only errors.
    EXPECT_EQ(GetCapturedStdout(), "");
    return result;
}

// Each test gets a fresh temporary directory, so files written by one test never reach another.
class LoadProjectConfigTest : public ::testing::Test
{
protected:
    // A project directory named Pong holding the given project.json.
    fs::path Project(const std::string& json) const
    {
        // Writing again replaces the file, so a table loop reuses one directory; the directory
        // path is returned because the loader takes a directory and appends project.json itself.
        directory.Write("Pong/project.json", json);
        return project;
    }

    // What a file that names only its main class loads to.
    ProjectConfig Baseline() const
    {
        ProjectConfig config;
        // The name falls back to the directory's last element.
        config.name = "Pong";
        config.root = project;
        config.mainAssembly = project; // no "mainAssembly": the directory itself
        config.mainClass = "Game";
        return config;
    }

    Testing::TemporaryDirectory directory;
    // Initialised from directory, which must stay declared above it because members are
    // initialised in declaration order.
    fs::path project = directory.Path() / "Pong";
};

// An empty change means the value was refused without an error and the fallback kept, as with a
// quoted width, a negative targetFps, ".05", or fixedDeltaTime given without a fixedPhysicsFps of
// 0.
TEST_F(LoadProjectConfigTest, EachKeyAndItsFallback)
{
    struct Case
    {
        std::string json;
        std::function<void(ProjectConfig&)> change; // from Baseline()
    };
    const Case cases[] = {
        {R"({"mainClass": "Game"})", [](ProjectConfig&) {}},
        {"\xEF\xBB\xBF{\r\n  \"mainClass\" :\r\n \"Game\"\r\n}\r\n", [](ProjectConfig&) {}},
        {R"({"name": "Pong Deluxe", "mainClass": "Game"})", [](ProjectConfig& c) { c.name = "Pong Deluxe"; }},
        // A nested entry that comes first supplies the value.
        {R"({"scenes": [{"name": "Intro"}], "name": "Pong", "mainClass": "Game"})",
         [](ProjectConfig& c) { c.name = "Intro"; }},
        {R"({"mainClass": "Game", "startScene": "Menu"})", [](ProjectConfig& c) { c.startScene = "Menu"; }},
        {R"({"mainClass": "Game", "mainAssembly": "bin/Game.dll"})",
         [this](ProjectConfig& c) { c.mainAssembly = project / "bin" / "Game.dll"; }},
        {R"({"mainClass": "Game", "mainAssembly": "./bin/../Game.dll"})",
         [this](ProjectConfig& c) { c.mainAssembly = project / "Game.dll"; }},
        {R"({"mainClass": "Game", "mainAssembly": "/opt/games/../Game.dll"})",
         // On Windows a rooted path is on the project's drive.
         [](ProjectConfig& c) { c.mainAssembly = fs::temp_directory_path().root_name() / "/opt/Game.dll"; }},
        {R"({"mainClass": "Game", "width": 800, "height": 600})",
         [](ProjectConfig& c)
         {
             // Top-level width and height fill the window record; they need not sit under a
             // "window" object.
             c.window.width = 800;
             c.window.height = 600;
         }},
        {R"({"mainClass": "Game", "width": "800"})", [](ProjectConfig&) {}},
        {R"({"mainClass": "Game", "width": "800", "nested": {"width": 1024}})",
         [](ProjectConfig& c) { c.window.width = 1024; }},
        {R"({"mainClass": "Game", "width": 4294967295})", [](ProjectConfig& c) { c.window.width = -1; }},
        {R"({"mainClass": "Game", "title": "Pong!"})", [](ProjectConfig& c) { c.window.title = "Pong!"; }},
        {R"({"mainClass": "Game", "title": "Say \"hi\""})",
         [](ProjectConfig& c) { c.window.title = "Say \\"; }},
        {R"({"mainClass": "Game", "backgroundColor": "#FFffFF"})",
         [](ProjectConfig& c) {
             // Hex digits are read in either case; each pair FF gives 255.
             c.backgroundColor = {255, 255, 255};
         }},
        {R"({"mainClass": "Game", "backgroundColor": "#1g2233"})",
         [](ProjectConfig& c) {
             c.backgroundColor = {1, 34, 51};
         }},
        {R"({"mainClass": "Game", "pixelPerfect": false, "enableFrameLimiter": false})",
         [](ProjectConfig& c)
         {
             c.pixelPerfect = false;
             c.enableFrameLimiter = false;
         }},
        {R"({"mainClass": "Game", "targetFps": -1})", [](ProjectConfig&) {}},
        {R"({"mainClass": "Game", "targetFps": 0})", [](ProjectConfig& c) { c.targetFps = 0; }},
        {R"({"mainClass": "Game", "maxDeltaTime": 0.1})", [](ProjectConfig& c) { c.maxDeltaTime = 0.1f; }},
        {R"({"mainClass": "Game", "maxDeltaTime": .05})", [](ProjectConfig&) {}},
        {R"({"mainClass": "Game", "maxDeltaTime": 1e-2})", [](ProjectConfig& c) { c.maxDeltaTime = 1.0f; }},
        {R"({"mainClass": "Game", "maxDeltaTime": 0})", [](ProjectConfig& c) { c.maxDeltaTime = 0.0f; }},
        {R"({"mainClass": "Game", "maxDeltaTime": -0.0})", [](ProjectConfig& c) { c.maxDeltaTime = -0.0f; }},
        {R"({"mainClass": "Game", "fixedPhysicsFps": 50})",
         [](ProjectConfig& c) { c.fixedDeltaTime = 0.02f; }},
        {R"({"mainClass": "Game", "fixedPhysicsFps": 0, "fixedDeltaTime": 0.01})",
         [](ProjectConfig& c) { c.fixedDeltaTime = 0.01f; }},
        {R"({"mainClass": "Game", "fixedPhysicsFps": 4294967295, "fixedDeltaTime": 0.25})",
         [](ProjectConfig& c) { c.fixedDeltaTime = 0.25f; }},
        {R"({"mainClass": "Game", "fixedDeltaTime": 0.01})", [](ProjectConfig&) {}},
        {R"({"mainClass": "Game", "x": -1.5, "y": 2})",
         [](ProjectConfig& c)
         {
             // A negative fraction and a plain integer both read as floats.
             c.x = -1.5f;
             c.y = 2.0f;
         }},
        // Bytes of any value around the keys are just text that does not match.
        {"\0\xff\x01{\"mainClass\"\0: \"Bad\", \"mainClass\": \"Game\", \"title\": \"a\0b\"}\xfe"s,
         [](ProjectConfig& c) { c.window.title = "a\0b"s; }},
    };
    for (const Case& item : cases)
    {
        // Names the JSON in any failure, since the same assertions run for every case.
        SCOPED_TRACE(item.json);
        const LoadResult result = Load(Project(item.json));
        EXPECT_TRUE(result.loaded);
        EXPECT_EQ(result.errors, "");
        // Starting from Baseline and applying only the case's change keeps each row down to what
        // that key affects.
        ProjectConfig expected = Baseline();
        item.change(expected);
        ExpectSameConfig(result.config, expected);
    }
}

// Window keys nested under "window" are found, and fixedPhysicsFps wins over fixedDeltaTime: 120
// gives 1/120 and the 0.5 is ignored.
TEST_F(LoadProjectConfigTest, EveryKeyAtOnce)
{
    const LoadResult result = Load(Project(R"({
        "name": "Pong Deluxe",
        "mainClass": "Pong.Game",
        "startScene": "Menu",
        "mainAssembly": "bin/Pong.dll",
        "window": { "width": 1920, "height": 1080, "title": "Pong" },
        "backgroundColor": "#102030",
        "pixelPerfect": false,
        "targetFps": 144,
        "enableFrameLimiter": false,
        "maxDeltaTime": 0.1,
        "fixedPhysicsFps": 120,
        "fixedDeltaTime": 0.5,
        "x": 3.25,
        "y": -4
    })"));
    ASSERT_TRUE(result.loaded);
    ProjectConfig expected = Baseline();
    expected.name = "Pong Deluxe";
    expected.mainClass = "Pong.Game";
    expected.startScene = "Menu";
    expected.mainAssembly = project / "bin" / "Pong.dll";
    expected.window = {1920, 1080, "Pong"};
    // "#102030" splits into the pairs 10, 20 and 30, read as hex.
    expected.backgroundColor = {0x10, 0x20, 0x30};
    expected.pixelPerfect = false;
    expected.targetFps = 144;
    expected.enableFrameLimiter = false;
    expected.maxDeltaTime = 0.1f;
    // Written as the same float division, since ExpectSameConfig compares exactly.
    expected.fixedDeltaTime = 1.0f / 120.0f;
    expected.x = 3.25f;
    expected.y = -4.0f;
    ExpectSameConfig(result.config, expected);
}

// The record passed in is the fallback for the window, pixelPerfect, targetFps, the frame limiter
// and maxDeltaTime, but a missing colour, physics rate, x or y is reset to a fixed default
// instead.
TEST_F(LoadProjectConfigTest, FallbacksAreTheValuesTheRecordHeld)
{
    // Every field differs from what the file's defaults would give, so a kept value can be told
    // from a reset one.
    ProjectConfig held;
    held.window = {640, 480, "Held"};
    held.backgroundColor = {1, 2, 3};
    held.pixelPerfect = false;
    held.targetFps = 30;
    held.enableFrameLimiter = false;
    held.maxDeltaTime = 0.25f;
    held.fixedDeltaTime = 0.5f;
    held.x = 7.0f;
    held.y = 8.0f;

    struct Case
    {
        std::string json;
        std::function<void(ProjectConfig&)> change; // from the held record
    };
    const Case cases[] = {
        // A missing colour is "#12141a"; the physics rate defaults to 60; x and y to 0.
        {R"({"mainClass": "Game"})",
         [](ProjectConfig& c)
         {
             // "#12141a" in pairs: 0x12, 0x14 and 0x1a are 18, 20 and 26; the rate of 60 gives
             // 1/60.
             c.backgroundColor = {18, 20, 26};
             c.fixedDeltaTime = 1.0f / 60.0f;
         }},
        // A colour of the wrong form keeps the one held.
        {R"({"mainClass": "Game", "backgroundColor": "#fff"})",
         [](ProjectConfig& c) { c.fixedDeltaTime = 1.0f / 60.0f; }},
        {R"({"mainClass": "Game", "backgroundColor": "1a2b3c"})",
         [](ProjectConfig& c) { c.fixedDeltaTime = 1.0f / 60.0f; }},
        {R"({"mainClass": "Game", "backgroundColor": "#gg0000"})",
         [](ProjectConfig& c) { c.fixedDeltaTime = 1.0f / 60.0f; }},
        {R"({"mainClass": "Game", "backgroundColor": 123456})",
         [](ProjectConfig& c)
         {
             // A number where a colour string belongs counts as missing and gets the default
             // colour, unlike a string of the wrong form, which keeps the held one.
             c.backgroundColor = {18, 20, 26};
             c.fixedDeltaTime = 1.0f / 60.0f;
         }},
        {R"({"mainClass": "Game", "fixedPhysicsFps": 0})",
         [](ProjectConfig& c) {
             // A rate of 0 with no fixedDeltaTime key keeps the held step of 0.5.
             c.backgroundColor = {18, 20, 26};
         }},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.json);
        const LoadResult result = Load(Project(item.json), held);
        EXPECT_TRUE(result.loaded);
        // Identity fields come from the file and directory whatever was held; x and y are reset to
        // 0 in every case.
        ProjectConfig expected = held;
        expected.name = "Pong";
        expected.root = project;
        expected.mainAssembly = project;
        expected.mainClass = "Game";
        expected.x = 0.0f;
        expected.y = 0.0f;
        item.change(expected);
        ExpectSameConfig(result.config, expected);
    }
}

// Each failure returns false and writes exactly one [Error] line; a number out of range stops the
// load with the name of the conversion that threw.
TEST_F(LoadProjectConfigTest, FailuresWriteOneErrorLine)
{
    struct Case
    {
        std::string json;
        std::string error;
    };
    // Covers a missing, empty or unquoted main class, an empty file, and a file of bytes that are
    // no JSON.
    const std::string noMainClass = "[Error] project.json must define mainClass.\n";
    const Case cases[] = {
        {"", noMainClass},
        {"{}", noMainClass},
        {R"({"mainClass": ""})", noMainClass},
        {R"({"mainClass": Game})", noMainClass},
        {R"({"name": "Pong", "width": 800})", noMainClass},
        {"\0\0\0\xff\xfe"s, noMainClass},
        {R"({"mainClass": "Game", "width": 4294967296})", "[Error] stoul\n"},
        {R"({"mainClass": "Game", "fixedPhysicsFps": 99999999999})", "[Error] stoul\n"},
        {R"({"mainClass": "Game", "x": 1000000000000000000000000000000000000000})", "[Error] stof\n"},
        {R"({"mainClass": "Game", "maxDeltaTime": -0.5})",
         "[Error] project.json: maxDeltaTime must not be negative.\n"},
        // Both faults: the missing main class is reported.
        {R"({"mainClass": "", "maxDeltaTime": -1})", noMainClass},
        // A conversion error ends the load before the main class is checked.
        {R"({"targetFps": 4294967296})", "[Error] stoul\n"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.json);
        const LoadResult result = Load(Project(item.json));
        EXPECT_FALSE(result.loaded);
        EXPECT_EQ(result.errors, item.error);
    }
}

TEST_F(LoadProjectConfigTest, AScriptHostCommandIsAnArrayOfStrings)
{
    struct Case
    {
        std::string value;
        std::vector<std::string> command;
    };
    const Case cases[] = {
        {R"(["python3", "host.py"])", {"python3", "host.py"}},
        {"[ \"./host\" ]", {"./host"}},
        {"[\n\t\"a b\",\r\n\"\"\n]", {"a b", ""}},
        // JSON escapes are decoded, a surrogate pair to one character.
        {R"(["C:\\Python\\python.exe", "say \"hi\"", "\/\b\f\n\r\t", "\u00e9\ud83d\ude00"])",
         {"C:\\Python\\python.exe", "say \"hi\"", "/\b\f\n\r\t", "\xC3\xA9\xF0\x9F\x98\x80"}},
        // Other bytes as they are; what follows the array is not looked at.
        {"[\"d\xC3\xA9j\xC3\xA0\"] trailing", {"d\xC3\xA9j\xC3\xA0"}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.value);
        // The value is placed after the key and the object closed, so each case differs only in
        // the array.
        const LoadResult result = Load(Project(R"({"mainClass": "Game", "scriptHost": )" + item.value + "}"));
        EXPECT_TRUE(result.loaded);
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(result.config.scriptHost, item.command);
    }
    const LoadResult without = Load(Project(R"({"mainClass": "Game"})"));
    EXPECT_TRUE(without.loaded);
    // Without the key the command stays empty rather than being an error.
    EXPECT_TRUE(without.config.scriptHost.empty());
}

TEST_F(LoadProjectConfigTest, AScriptHostValueThatIsNoCommandStopsTheLoadWithOneLine)
{
    struct Case
    {
        std::string value;
        std::string problem; // after "project.json: \"scriptHost\" "
    };
    const std::string notArray = "must be an array of strings (the program, then its arguments), not ";
    const Case cases[] = {
        {R"("python3 host.py")", notArray + "a string"},
        {"12", notArray + "a number"},
        {"true", notArray + "true"},
        {"null", notArray + "null"},
        {R"({"run": "x"})", notArray + "an object"},
        {"", notArray + "the end of the file"},
        {"[]", "must name a program: the array is empty"},
        {R"([""])", "names an empty program"},
        {R"(["python3", 5])", "item 2 must be a string, not a number"},
        {R"(["a", ["b"]])", "item 2 must be a string, not an array"},
        {R"(["a" "b"])", "is not a complete array: a comma or ] must follow item 1"},
        {R"(["a",])", "item 2 must be a string, not the end of the array"},
        {R"(["a)", "item 1 is not a valid string: it has no closing quote"},
        {R"(["a\q"])", "item 1 is not a valid string: an unknown escape (a backslash is written \\\\)"},
        {R"(["a\u12"])", "item 1 is not a valid string: \\u needs four hexadecimal digits"},
        {R"(["\ud800x"])", "item 1 is not a valid string: a lone \\u surrogate"},
        {R"(["\udc00"])", "item 1 is not a valid string: a lone \\u surrogate"},
        {R"(["a\u0000"])", "item 1 is not a valid string: a NUL character, which no argument can hold"},
        {"[\"a\tb\"]", "item 1 is not a valid string: a control character must be written as an escape"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.value);
        // No closing brace is appended, so the empty value runs into the end of the file; each
        // message is a fixed prefix, the problem, and a full stop.
        const LoadResult result = Load(Project(R"({"mainClass": "Game", "scriptHost": )" + item.value));
        EXPECT_FALSE(result.loaded);
        EXPECT_EQ(result.errors, "[Error] project.json: \"scriptHost\" " + item.problem + ".\n");
    }
    // The first "scriptHost" with a colon counts, whatever follows it.
    EXPECT_EQ(Load(Project(R"({"mainClass": "Game", "scriptHost": 1, "scriptHost": ["x"]})")).errors,
              "[Error] project.json: \"scriptHost\" " + notArray + "a number.\n");
    // The most items a command may have.
    std::string items = "\"p\"";
    // One "p" and then kMaxCommandItems - 1 "a" items make exactly the limit; the next load adds
    // one more, and its message gives the limit as 256.
    for (std::size_t i = 1; i < kMaxCommandItems; ++i)
    {
        items += ", \"a\"";
    }
    EXPECT_TRUE(Load(Project(R"({"mainClass": "Game", "scriptHost": [)" + items + "]}")).loaded);
    const LoadResult tooMany =
        Load(Project(R"({"mainClass": "Game", "scriptHost": [)" + items + R"(, "a"]})"));
    EXPECT_FALSE(tooMany.loaded);
    EXPECT_EQ(tooMany.errors, "[Error] project.json: \"scriptHost\" holds more than 256 items.\n");
}

TEST_F(LoadProjectConfigTest, AProjectFileThatCannotBeReadNamesItsPath)
{
    // Missing does not exist, so weakly_canonical can only fold sub/.. lexically, giving
    // Missing/Pong/project.json, as the last check spells out.
    const fs::path missing = directory.Path() / "Missing" / "sub" / ".." / "Pong";
    const fs::path folderAsFile = directory.Path() / "Folder";
    // A directory named project.json exists but cannot be opened as a file.
    fs::create_directories(folderAsFile / "project.json");
    // Write returns the file's path, so the loader looks for plain.txt/project.json, which cannot
    // exist.
    const fs::path fileAsFolder = directory.Write("plain.txt", "{}");
    for (const fs::path& path : {missing, folderAsFile, fileAsFolder})
    {
        SCOPED_TRACE(path);
        const LoadResult result = Load(path);
        EXPECT_FALSE(result.loaded);
        EXPECT_EQ(result.errors, "[Error] Could not open file: " +
                                     PathToUtf8(fs::weakly_canonical(path) / "project.json") + "\n");
    }
    EXPECT_EQ(Load(missing).errors, "[Error] Could not open file: " +
                                        PathToUtf8(directory.Path() / "Missing" / "Pong" / "project.json") +
                                        "\n");
}

TEST_F(LoadProjectConfigTest, AnOverlongPathFailsWithOneLine)
{
    // 5000 characters is longer than a file name may be, which makes the path functions fail
    // instead of merely not finding the file.
    const std::string longName(5000, 'a');
    std::vector<fs::path> paths{directory.Path() / longName};
#ifndef _WIN32
    // Windows takes an overlong mainAssembly name like any other name.
    paths.push_back(Project(R"({"mainClass": "Game", "mainAssembly": ")" + longName + "\"}"));
#endif
    for (const fs::path& path : paths)
    {
        const LoadResult result = Load(path);
        EXPECT_FALSE(result.loaded);
#ifdef _WIN32
        // Windows takes an overlong name as absent: a file that cannot be opened.
        EXPECT_EQ(result.errors.rfind("[Error] ", 0), 0u) << result.errors.substr(0, 200);
#else
        // Outside Windows the failure surfaces as a std::filesystem error whose text begins this
        // way.
        EXPECT_EQ(result.errors.rfind("[Error] filesystem error", 0), 0u) << result.errors.substr(0, 200);
#endif
        // The only newline is the last character, so the error, however long, is one line.
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1);
    }
}

TEST_F(LoadProjectConfigTest, TheRootIsWeaklyCanonical)
{
    // Written once; every spelling below must reach this same file and yield the Baseline root.
    Project(R"({"mainClass": "Game"})");
    // Symbolic links resolved (where the C++ library makes them: not with
    // mingw-w64), dot elements folded, trailing separator dropped.
    std::vector<fs::path> paths{directory.Path() / "." / "x" / ".." / "Pong", project / ""};
#ifndef _WIN32
    // Loading through the link must give the target's path as the root.
    fs::create_directory_symlink(project, directory.Path() / "Link");
    paths.push_back(directory.Path() / "Link");
#endif
    for (const fs::path& path : paths)
    {
        SCOPED_TRACE(path);
        const LoadResult result = Load(path);
        EXPECT_TRUE(result.loaded);
        ExpectSameConfig(result.config, Baseline());
    }
    // A relative path is taken from the current directory (on Windows only
    // within one drive).
    if (fs::current_path().root_name() == project.root_name())
    {
        // The relative spelling must still yield the absolute root that Baseline holds.
        const LoadResult relative = Load(fs::relative(project, fs::current_path()));
        EXPECT_TRUE(relative.loaded);
        ExpectSameConfig(relative.config, Baseline());
    }
}

TEST_F(LoadProjectConfigTest, AnEmptyPathIsTheCurrentDirectory)
{
    Project(R"({"mainClass": "Game"})");
    // The working directory is restored before any check, so a failure cannot leave later tests
    // running from the temporary folder.
    const fs::path previous = fs::current_path();
    fs::current_path(project);
    // An empty path loads the current directory's project.json, and the root is still the absolute
    // project path.
    const LoadResult result = Load(fs::path());
    fs::current_path(previous);
    EXPECT_TRUE(result.loaded);
    ExpectSameConfig(result.config, Baseline());
}

TEST_F(LoadProjectConfigTest, LargeFilesLoad)
{
    // 10 MB of a title, then 10 MB of near misses for every key, then the values.
    const std::string title(10 * 1024 * 1024, 'T');
    // The title alone is 10 MB, so scanning must not depend on values being short.
    std::string json = "{\"title\": \"" + title + "\",\n";
    // Each near miss gives a key a value of the wrong kind, which must be passed over without
    // error or change.
    const std::string nearMisses = R"("width": "w", "height": -1, "maxDeltaTime": .5, "pixelPerfect": yes, )"
                                   R"("targetFps": "x", "mainClass": 0, "name": 1, "x": "1", "y": -, )";
    while (json.size() < 20 * 1024 * 1024)
    {
        json += nearMisses;
    }
    // The real values come last, after every near miss.
    json += R"("mainClass": "Game", "width": 800, "maxDeltaTime": 0.5, "pixelPerfect": false, "x": 1})";
    ASSERT_GE(json.size(), 20u * 1024 * 1024);

    const LoadResult result = Load(Project(json));
    ASSERT_TRUE(result.loaded) << result.errors.substr(0, 200);
    ProjectConfig expected = Baseline();
    expected.window.title = title;
    expected.window.width = 800;
    expected.maxDeltaTime = 0.5f;
    expected.pixelPerfect = false;
    expected.x = 1.0f;
    ExpectSameConfig(result.config, expected);
}

TEST_F(LoadProjectConfigTest, LargeMalformedValuesFallBackOrFail)
{
    const std::string bulk(10 * 1024 * 1024, '9');
    // A string that never ends falls back to the directory's name.
    const LoadResult open = Load(Project("{\"mainClass\": \"Game\", \"name\": \"" + bulk));
    // A string with no closing quote is treated as absent, so the name falls back to "Pong" and
    // the load still succeeds.
    EXPECT_TRUE(open.loaded);
    EXPECT_EQ(open.config.name, "Pong");
    // Ten million digits are out of range for both number kinds.
    EXPECT_EQ(Load(Project("{\"mainClass\": \"Game\", \"width\": " + bulk)).errors, "[Error] stoul\n");
    EXPECT_EQ(Load(Project("{\"mainClass\": \"Game\", \"y\": " + bulk)).errors, "[Error] stof\n");
}

} // namespace
} // namespace Marrowvane
