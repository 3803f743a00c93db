#pragma once

// Runs the real engine executable as a child process for the end-to-end
// tests: arguments, environment changes and working directory in; exit code
// and everything it printed out.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Marrowvane::Testing
{

struct EngineRun
{
    int exitCode = -1; // -1 when it did not exit by itself
    int signal = 0;    // the signal that ended it, if any
    bool timedOut = false;
    std::string out;         // standard output
    std::string err;         // standard error
    double cpuSeconds = 0.0; // user + system time the engine spent
};

struct EngineLaunch
{
    std::vector<std::string> arguments;
    std::filesystem::path workingDirectory;
    // Variables to set (a value) or remove (no value) for the engine.
    std::map<std::string, std::optional<std::string>> environment;
    std::chrono::milliseconds timeout{60000};
    // When set, terminateSignal is sent this long after the start, or
    // action is run then instead when there is one.
    std::optional<std::chrono::milliseconds> terminateAfter;
    int terminateSignal = SIGTERM;
    std::function<void()> action;
    // Sends terminateSignal after action has returned.
    bool signalAfterAction = false;
    // When set, no file the engine (or its children) writes may grow past
    // this many bytes: a write beyond fails (EFBIG) as on a full disk.
    std::optional<std::uint64_t> fileSizeLimit;
    // When not empty, terminateSignal is sent once the engine has printed
    // this text (on standard output or error): a test waits for an event,
    // not for a time.
    std::string terminateWhenPrinted;
};

std::filesystem::path EngineExecutable();
EngineRun RunEngine(const EngineLaunch& launch);

// A fresh, empty folder under the system's temporary folder.
std::filesystem::path MakeTempFolder(const std::string& name);
void WriteFile(const std::filesystem::path& path, const std::string& content);
std::string ReadFile(const std::filesystem::path& path);

} // namespace Marrowvane::Testing
