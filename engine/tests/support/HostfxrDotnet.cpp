// Test support only, never shipped: a stand-in for dotnet.exe where the
// real one cannot be had (NuGet serves the Windows runtime and hostfxr.dll,
// but not dotnet.exe). It does what dotnet.exe's muxer does at heart: it
// loads hostfxr.dll from <its own folder>/host/fxr/<highest version>/ and
// hands its own arguments to hostfxr_main, which reads the folder of the
// running executable as the .NET root (shared/Microsoft.NETCore.App/...).
// So, put into a DOTNET_ROOT that scripts/windows-dotnet-root.sh assembles,
// "dotnet.exe Marrowvane.ScriptHost.dll ..." runs the real script host.
// Exit codes: hostfxr's own, or 150 when hostfxr.dll is not there and 151
// when it lacks hostfxr_main, each with one line on standard error.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using HostfxrMain = int(__cdecl*)(int argc, const wchar_t** argv);

// The highest version folder of host/fxr, by its numbers (8.0.34 > 8.0.4).
std::filesystem::path FindHostfxr(const std::filesystem::path& root)
{
    std::error_code error;
    std::filesystem::path best;
    std::vector<unsigned long> bestVersion;
    for (const auto& entry : std::filesystem::directory_iterator(root / "host" / "fxr", error))
    {
        const std::filesystem::path candidate = entry.path() / "hostfxr.dll";
        if (!std::filesystem::exists(candidate, error))
        {
            continue;
        }
        std::vector<unsigned long> version;
        const std::wstring name = entry.path().filename().wstring();
        for (std::size_t at = 0; at < name.size();)
        {
            std::size_t used = 0;
            try
            {
                version.push_back(std::stoul(name.substr(at), &used));
            }
            catch (const std::exception&)
            {
                break;
            }
            at += used + 1;
        }
        if (best.empty() || version > bestVersion)
        {
            best = candidate;
            bestVersion = version;
        }
    }
    return best;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    wchar_t self[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, 32768);
    const std::filesystem::path root = std::filesystem::path(std::wstring(self, length)).parent_path();
    const std::filesystem::path hostfxr = FindHostfxr(root);
    HMODULE library =
        hostfxr.empty()
            ? nullptr
            : ::LoadLibraryExW(hostfxr.c_str(), nullptr,
                               LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (library == nullptr)
    {
        std::fprintf(stderr, "The .NET host resolver was not found: no host\\fxr\\<version>\\hostfxr.dll "
                             "beside this dotnet.exe.\n");
        return 150;
    }
    const auto main =
        reinterpret_cast<HostfxrMain>(reinterpret_cast<void*>(::GetProcAddress(library, "hostfxr_main")));
    if (main == nullptr)
    {
        std::fprintf(stderr, "The .NET host resolver has no hostfxr_main: %ls\n", hostfxr.c_str());
        return 151;
    }
    std::vector<const wchar_t*> arguments(argv, argv + argc);
    arguments[0] = self;
    return main(argc, arguments.data());
}
