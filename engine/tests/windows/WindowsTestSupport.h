#pragma once

// Helpers of the Windows binding's tests: the environment in UTF-16, a
// temporary folder whose name is not ASCII, whole files, and waits on
// processes by id.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace Marrowvane::Testing
{

// Sets and unsets variables for one test, in the C runtime's copy and the
// system's (the child inherits the latter), and puts them back at the end.
class ScopedWideEnvironment
{
public:
    ScopedWideEnvironment() = default;
    ScopedWideEnvironment(const ScopedWideEnvironment&) = delete;
    ScopedWideEnvironment& operator=(const ScopedWideEnvironment&) = delete;
    ~ScopedWideEnvironment()
    {
        for (const auto& [name, value] : saved)
        {
            Put(name, value);
        }
    }

    void Set(const std::wstring& name, const std::wstring& value)
    {
        Save(name);
        Put(name, value);
    }
    void Unset(const std::wstring& name)
    {
        Save(name);
        Put(name, std::nullopt);
    }

private:
    void Save(const std::wstring& name)
    {
        if (saved.count(name) == 0)
        {
            const wchar_t* value = _wgetenv(name.c_str());
            saved[name] = value ? std::optional<std::wstring>(value) : std::nullopt;
        }
    }
    static void Put(const std::wstring& name, const std::optional<std::wstring>& value)
    {
        // An empty value through _wputenv_s would unset the variable; the
        // system keeps empty values, and the C runtime is read from it again.
        _wputenv_s(name.c_str(), value ? value->c_str() : L"");
        ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }

    std::map<std::wstring, std::optional<std::wstring>> saved;
};

// A new folder under the system's temporary folder, removed with the object.
// Its name holds non-ASCII characters, so every test runs on UTF-16 paths.
class WideTemporaryDirectory
{
public:
    WideTemporaryDirectory()
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() /
               (L"marrowvane d\u00e9j\u00e0 \u6e38\u620f " + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(stamp));
        std::filesystem::create_directories(path);
    }
    ~WideTemporaryDirectory()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    WideTemporaryDirectory(const WideTemporaryDirectory&) = delete;
    WideTemporaryDirectory& operator=(const WideTemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

inline std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteWhole(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// True when the process of that id has ended within the wait (or is gone).
inline bool ProcessEnds(unsigned long id, DWORD waitMs)
{
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr)
    {
        return true;
    }
    const bool ended = ::WaitForSingleObject(process, waitMs) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

inline std::wstring Wide(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

} // namespace Marrowvane::Testing
