#include "script/DotnetLocator.h"

#include "core/FileSystem.h"

#include <cstdlib>
#include <optional>

namespace Marrowvane
{

namespace
{

#ifdef _WIN32
// The installation folder's executable on this platform.
constexpr const char* kDotnetExecutable = "dotnet.exe";

// The variable's value as a path, read in UTF-16 so that any folder name
// works; nothing when it is not set.
std::optional<std::filesystem::path> EnvironmentPath(const wchar_t* name)
{
    if (const wchar_t* value = _wgetenv(name))
    {
        return std::filesystem::path(value);
    }
    return std::nullopt;
}
#define MARROWVANE_ENVIRONMENT_NAME(name) L##name
#else
constexpr const char* kDotnetExecutable = "dotnet";

std::optional<std::filesystem::path> EnvironmentPath(const char* name)
{
    if (const char* value = std::getenv(name))
    {
        return std::filesystem::path(value);
    }
    return std::nullopt;
}
#define MARROWVANE_ENVIRONMENT_NAME(name) name
#endif

// An existence test that fails for another reason than absence counts as
// absence: the lookup falls back instead of ending the engine.
bool CandidateExists(const std::filesystem::path& candidate)
{
    try
    {
        return PathExists(candidate);
    }
    catch (const std::filesystem::filesystem_error&)
    {
        return false;
    }
}

} // namespace

std::filesystem::path DotnetLocator()
{
    if (const auto dotnetRoot = EnvironmentPath(MARROWVANE_ENVIRONMENT_NAME("DOTNET_ROOT")))
    {
        const std::filesystem::path candidate = *dotnetRoot / kDotnetExecutable;
        if (CandidateExists(candidate))
        {
            return candidate;
        }
    }
    auto userProfile = EnvironmentPath(MARROWVANE_ENVIRONMENT_NAME("USERPROFILE"));
    if (!userProfile)
    {
        userProfile = EnvironmentPath(MARROWVANE_ENVIRONMENT_NAME("HOME"));
    }
    if (userProfile)
    {
        const std::filesystem::path candidate = *userProfile / ".dotnet" / kDotnetExecutable;
        if (CandidateExists(candidate))
        {
            return candidate;
        }
    }
#ifdef _WIN32
    // The machine-wide installation the .NET installer makes: 64-bit
    // Program Files (ProgramW6432 names it for 32-bit programs too).
    for (const wchar_t* name : {L"ProgramW6432", L"ProgramFiles"})
    {
        if (const auto programFiles = EnvironmentPath(name))
        {
            const std::filesystem::path candidate = *programFiles / "dotnet" / kDotnetExecutable;
            if (CandidateExists(candidate))
            {
                return candidate;
            }
        }
    }
#endif
    return "dotnet";
}

} // namespace Marrowvane
