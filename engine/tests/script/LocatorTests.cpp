/*
 * Tests for ScriptHostLocator, which finds the script host assembly, and DotnetLocator, which
 * picks the dotnet executable. Host candidates are tried in order. First comes a copy in a
 * ScriptHost folder beside the executable, then the build output below the current directory, then
 * the same path two levels above the project root. When none exists, the current-directory
 * candidate is returned uncanonicalised. DotnetLocator tries DOTNET_ROOT, then USERPROFILE's
 * .dotnet folder, with HOME used only when USERPROFILE is unset, and otherwise the bare name. The
 * deployed-copy cases run a copied probe program in a child process so its executable directory
 * can be chosen.
 */
#include "platform/ChildProcess.h"
#include "platform/ExecutableDirectory.h"
#include "script/DotnetLocator.h"
#include "script/ScriptHostLocator.h"

#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace Marrowvane
{
namespace
{

using Testing::ScopedEnvironment;
using Testing::TemporaryDirectory;
using Testing::WriteWholeFile;

namespace fs = std::filesystem;

// The file a .NET installation's folder holds.
#ifdef _WIN32
const std::string kDotnetFile = "dotnet.exe";
#else
const std::string kDotnetFile = "dotnet";
#endif

// Relative path of the build output, joined to each searched base directory.
const fs::path kBuildOutput = "engine/csharp/ScriptHost/bin/Debug/net8.0/Marrowvane.ScriptHost.dll";

// Changes the current directory for one test.
class ScopedCurrentDirectory
{
public:
    // Saves the current directory before changing it, and the destructor puts it back so later
    // tests start where they expect.
    explicit ScopedCurrentDirectory(const fs::path& directory) : previous(fs::current_path())
    {
        fs::current_path(directory);
    }
    ~ScopedCurrentDirectory() { fs::current_path(previous); }

private:
    fs::path previous;
};

// Creates the parent directories first, so a file can be placed at any depth of a layout.
void MakeFile(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    WriteWholeFile(path, "stand-in");
}

class ScriptHostLocatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        deployed = ExecutableDirectory() / "ScriptHost" / "Marrowvane.ScriptHost.dll";
        // A deployed copy would win over every layout candidate, so these tests cannot run beside
        // one.
        if (fs::exists(deployed))
        {
            GTEST_SKIP() << "a script host is deployed next to the test executable";
        }
        // Both folder names lie inside the temporary directory, and "layout root" contains a
        // space.
        layout = temporary.Path() / "layout root";
        elsewhere = temporary.Path() / "elsewhere";
        fs::create_directories(layout / "samples" / "Game");
        fs::create_directories(elsewhere);
    }

    TemporaryDirectory temporary;
    fs::path deployed;
    fs::path layout;
    fs::path elsewhere;
};

TEST_F(ScriptHostLocatorTest, FindsTheBuildOutputBelowTheCurrentDirectory)
{
    MakeFile(layout / kBuildOutput);
    ScopedCurrentDirectory current(layout);
    // The project root has nothing above it, so only the current directory can supply the match,
    // and a found file comes back canonical.
    EXPECT_EQ(ScriptHostLocator(elsewhere / "a" / "b"), fs::canonical(layout / kBuildOutput));
}

TEST_F(ScriptHostLocatorTest, FindsTheBuildOutputTwoLevelsAboveTheProject)
{
    MakeFile(layout / kBuildOutput);
    ScopedCurrentDirectory current(elsewhere);
    // samples/Game lies two levels below layout, where the build output was placed.
    EXPECT_EQ(ScriptHostLocator(layout / "samples" / "Game"), fs::canonical(layout / kBuildOutput));
}

TEST_F(ScriptHostLocatorTest, TheCurrentDirectoryComesBeforeTheProjectsLayout)
{
    MakeFile(layout / kBuildOutput);
    MakeFile(elsewhere / kBuildOutput);
    ScopedCurrentDirectory current(elsewhere);
    // Both candidates exist and the current directory's wins.
    EXPECT_EQ(ScriptHostLocator(layout / "samples" / "Game"), fs::canonical(elsewhere / kBuildOutput));
}

TEST_F(ScriptHostLocatorTest, WithNothingFoundGivesTheCurrentDirectoryCandidateAsComposed)
{
    ScopedCurrentDirectory current(elsewhere);
    const fs::path result = ScriptHostLocator(layout / "samples" / "Game");
    // When nothing is found, the result is the joined candidate, not canonicalised.
    EXPECT_EQ(result,
              fs::current_path() / "engine/csharp/ScriptHost/bin/Debug/net8.0" / "Marrowvane.ScriptHost.dll");
    // The joins put the platform's separator; the folder keeps its slashes.
#ifdef _WIN32
    const std::string separator = "\\";
#else
    const std::string separator = "/";
#endif
    // Comparing strings checks the separators: each join uses the platform's separator, while the
    // folder text keeps its forward slashes.
    EXPECT_EQ(result.string(), fs::current_path().string() + separator +
                                   "engine/csharp/ScriptHost/bin/Debug/net8.0" + separator +
                                   "Marrowvane.ScriptHost.dll");
}

TEST_F(ScriptHostLocatorTest, AProjectRootNearTheFileSystemRootIsHarmless)
{
    ScopedCurrentDirectory current(elsewhere);
    // Going two levels up from "/Game" or "/" cannot pass the file-system root, and the result
    // falls back to the current-directory candidate.
    EXPECT_EQ(ScriptHostLocator("/Game"), fs::current_path() / kBuildOutput);
    EXPECT_EQ(ScriptHostLocator("/"), fs::current_path() / kBuildOutput);
}

TEST_F(ScriptHostLocatorTest, AnUnreadableCandidateCountsAsMissing)
{
    // A component longer than a file name may be makes the existence test
    // fail with an error rather than "not found".
    ScopedCurrentDirectory current(elsewhere);
    const fs::path project = temporary.Path() / std::string(300, 'n') / "samples" / "Game";
    fs::path result;
    // The locator must not throw on an existence test that errors.
    EXPECT_NO_THROW(result = ScriptHostLocator(project));
    EXPECT_EQ(result, fs::current_path() / kBuildOutput);
}

// Runs a copy of the probe program from bin inside a folder of the test's
// own, and returns what it printed.
std::string LocateFrom(const fs::path& bin, const fs::path& current, const fs::path& projectRoot)
{
    // The probe is copied into bin so that its executable directory is bin. It is started with the
    // project root as its argument and current as its working directory.
    fs::create_directories(bin);
    const fs::path probe = bin / "probe";
    fs::copy_file(MARROWVANE_LOCATOR_PROBE, probe, fs::copy_options::overwrite_existing);
    ChildProcess child;
    EXPECT_EQ(child.Start(probe, {probe.string(), projectRoot.string()}, current), ChildStartError::None);
    std::string text;
    char buffer[4096];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Output is read until ReadSome reports end or failure with a negative count, or until 20
    // seconds pass. The wait between reads keeps the loop from spinning.
    while (std::chrono::steady_clock::now() < giveUp)
    {
        const std::ptrdiff_t count = child.ReadSome(buffer, sizeof buffer);
        if (count < 0)
        {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        child.WaitForIo(std::chrono::milliseconds(10), false);
    }
    ChildExit exit;
    // Polls for the child's exit under the same deadline, so the probe is not left running. The
    // exit status itself is not checked.
    while (!child.PollExit(exit) && std::chrono::steady_clock::now() < giveUp)
    {
        child.WaitForIo(std::chrono::milliseconds(1), false);
    }
    return text;
}

TEST(ScriptHostLocatorDeployed, TheCopyNextToTheExecutableWinsOverEverything)
{
    TemporaryDirectory temporary;
    const fs::path bin = temporary.Path() / "engine bin";
    const fs::path deployed = bin / "ScriptHost" / "Marrowvane.ScriptHost.dll";
    MakeFile(deployed);
    // A build output below the working directory also exists, so the deployed copy has to win over
    // it.
    MakeFile(temporary.Path() / kBuildOutput);
    EXPECT_EQ(LocateFrom(bin, temporary.Path(), temporary.Path() / "samples" / "Game"),
              fs::canonical(deployed).string());
}

TEST(ScriptHostLocatorDeployed, WithoutItTheSourceLayoutIsSearched)
{
    TemporaryDirectory temporary;
    MakeFile(temporary.Path() / kBuildOutput);
    // bin has no ScriptHost folder and the project root "x" holds nothing, so the match comes from
    // the working directory.
    EXPECT_EQ(LocateFrom(temporary.Path() / "engine bin", temporary.Path(), temporary.Path() / "x"),
              fs::canonical(temporary.Path() / kBuildOutput).string());
}

class DotnetLocatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = temporary.Path() / "dotnet root";
        profile = temporary.Path() / "profile";
        home = temporary.Path() / "home";
        fs::create_directories(root);
        fs::create_directories(profile);
        fs::create_directories(home);
        // Clears the three variables DotnetLocator reads, so the machine's own settings cannot
        // affect a result.
        environment.Unset("DOTNET_ROOT");
        environment.Unset("USERPROFILE");
        environment.Unset("HOME");
    }

    TemporaryDirectory temporary;
    ScopedEnvironment environment;
    fs::path root;
    fs::path profile;
    fs::path home;
};

TEST_F(DotnetLocatorTest, NothingSetGivesTheBareName)
{
    EXPECT_EQ(DotnetLocator(), fs::path("dotnet"));
}

TEST_F(DotnetLocatorTest, TheInstallationNamedByDotnetRootAsComposed)
{
    MakeFile(root / kDotnetFile);
    // The result is the variable's text with the file name appended, so the trailing slash stays
    // and no separator is added.
    environment.Set("DOTNET_ROOT", root.string() + "/");
    EXPECT_EQ(DotnetLocator().string(), root.string() + "/" + kDotnetFile);
}

TEST_F(DotnetLocatorTest, ThePerUserInstallationWhenDotnetRootHasNone)
{
    MakeFile(profile / ".dotnet" / kDotnetFile);
    // DOTNET_ROOT names a folder without the file, so the per-user folder is tried next.
    environment.Set("DOTNET_ROOT", root.string());
    environment.Set("USERPROFILE", profile.string());
    EXPECT_EQ(DotnetLocator(), profile / ".dotnet" / kDotnetFile);
}

TEST_F(DotnetLocatorTest, HomeStandsInForAMissingUserProfile)
{
    MakeFile(home / ".dotnet" / kDotnetFile);
    environment.Set("HOME", home.string());
    EXPECT_EQ(DotnetLocator(), home / ".dotnet" / kDotnetFile);
    // A set profile is the one looked in, even without an installation.
    environment.Set("USERPROFILE", profile.string());
    // Once USERPROFILE is set, HOME is no longer consulted, and a profile with no installation
    // gives the bare name.
    EXPECT_EQ(DotnetLocator(), fs::path("dotnet"));
}

TEST_F(DotnetLocatorTest, DotnetRootWinsWhenBothExist)
{
    MakeFile(root / kDotnetFile);
    MakeFile(profile / ".dotnet" / kDotnetFile);
    environment.Set("DOTNET_ROOT", root.string());
    environment.Set("USERPROFILE", profile.string());
    EXPECT_EQ(DotnetLocator(), root / kDotnetFile);
}

TEST_F(DotnetLocatorTest, AnEmptyVariableIsTestedAgainstTheCurrentDirectory)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows: the C runtime removes a variable set to the empty text, so none is empty";
#endif
    // An empty variable yields relative candidates. In root, "dotnet" does not exist, so the bare
    // name results. In profile, ".dotnet/dotnet" exists and is returned relative.
    environment.Set("DOTNET_ROOT", "");
    environment.Set("USERPROFILE", "");
    {
        ScopedCurrentDirectory current(root);
        EXPECT_EQ(DotnetLocator(), fs::path("dotnet"));
    }
    MakeFile(profile / ".dotnet" / kDotnetFile);
    ScopedCurrentDirectory current(profile);
    EXPECT_EQ(DotnetLocator(), fs::path(".dotnet") / kDotnetFile);
}

TEST_F(DotnetLocatorTest, AnUnreadableCandidateCountsAsMissing)
{
    // The 300-character components make the existence tests error, and both must count as missing
    // instead of throwing.
    environment.Set("DOTNET_ROOT", (temporary.Path() / std::string(300, 'n')).string());
    environment.Set("USERPROFILE", (temporary.Path() / std::string(300, 'p')).string());
    fs::path result;
    EXPECT_NO_THROW(result = DotnetLocator());
    EXPECT_EQ(result, fs::path("dotnet"));
}

} // namespace
} // namespace Marrowvane
