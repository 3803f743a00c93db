// Where the engine finds dotnet.exe on Windows: DOTNET_ROOT, the per-user
// installation in USERPROFILE, the machine-wide one in Program Files, in
// that order; folder names in UTF-16.
#include "script/DotnetLocator.h"

#include "windows/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Marrowvane
{
namespace
{

using Testing::ScopedWideEnvironment;
using Testing::WideTemporaryDirectory;
using Testing::WriteWhole;

namespace fs = std::filesystem;

// One row of the table: which of the three folders get a dotnet.exe, and which path the locator
// must return for that layout.
struct Installation
{
    const char* name;
    // The flags are independent and several may be set at once; the expected result is always the
    // highest-ranked location whose flag is set.
    bool root, profile, programFiles; // where a dotnet.exe lies
    const wchar_t* expected;          // "root", "profile", "programFiles" or "bare"
};

// Each row drops the locations ranked above the one it expects, so every row shows that a lower
// folder is used only when all higher ones lack dotnet.exe; DotnetRootFirst fills all three.
const Installation kCases[] = {
    {"NothingGivesTheBareName", false, false, false, L"bare"},
    {"DotnetRootFirst", true, true, true, L"root"},
    {"ThenThePerUserInstallation", false, true, true, L"profile"},
    {"ThenProgramFiles", false, false, true, L"programFiles"},
};

class DotnetLocatorWindowsTest : public ::testing::TestWithParam<Installation>
{
};

TEST_P(DotnetLocatorWindowsTest, TakesTheFirstInstallationThatExists)
{
    const Installation& installation = GetParam();
    WideTemporaryDirectory temporary;
    // None of the three folders is created unless a file is written into it, so a missing folder
    // and an empty one look alike to the locator.
    const fs::path root = temporary.Path() / L"r\u00f6\u00f6t";
    const fs::path profile = temporary.Path() / L"Us\u00e9r";
    const fs::path programFiles = temporary.Path() / L"Program Files \u6e38";
    ScopedWideEnvironment environment;
    environment.Set(L"DOTNET_ROOT", root.wstring());
    environment.Set(L"USERPROFILE", profile.wstring());
    // ProgramW6432 and ProgramFiles name the same folder, so the result does not depend on which
    // of the two the locator reads.
    environment.Set(L"ProgramW6432", programFiles.wstring());
    environment.Set(L"ProgramFiles", programFiles.wstring());
    const fs::path fromRoot = root / "dotnet.exe";
    const fs::path fromProfile = profile / ".dotnet" / "dotnet.exe";
    const fs::path fromProgramFiles = programFiles / "dotnet" / "dotnet.exe";
    // The files are empty: the locator is expected to pick them by path alone.
    if (installation.root)
    {
        WriteWhole(fromRoot, "");
    }
    if (installation.profile)
    {
        WriteWhole(fromProfile, "");
    }
    if (installation.programFiles)
    {
        WriteWhole(fromProgramFiles, "");
    }
    const std::wstring expected = installation.expected;
    // Any label other than root, profile or bare selects the Program Files path; bare expects the
    // relative name "dotnet".
    const fs::path wanted = expected == L"root"      ? fromRoot
                            : expected == L"profile" ? fromProfile
                            : expected == L"bare"    ? fs::path("dotnet")
                                                     : fromProgramFiles;
    EXPECT_EQ(DotnetLocator(), wanted);
}

// Each instantiation is named after the row's name field, so those names must be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(Installations, DotnetLocatorWindowsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DotnetLocatorWindows, AFolderWithoutDotnetExeIsPassedOver)
{
    WideTemporaryDirectory temporary;
    ScopedWideEnvironment environment;
    // DOTNET_ROOT holds only a file named "dotnet", so the locator must pass over it and take the
    // per-user installation.
    WriteWhole(temporary.Path() / "root" / "dotnet", ""); // the Linux name is not the Windows one
    WriteWhole(temporary.Path() / "profile" / ".dotnet" / "dotnet.exe", "");
    environment.Set(L"DOTNET_ROOT", (temporary.Path() / "root").wstring());
    environment.Set(L"USERPROFILE", (temporary.Path() / "profile").wstring());
    EXPECT_EQ(DotnetLocator(), temporary.Path() / "profile" / ".dotnet" / "dotnet.exe");
}

} // namespace
} // namespace Marrowvane
