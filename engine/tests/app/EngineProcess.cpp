/*
 * Runs the engine as a forked child with its standard output and error sent to files, then polls
 * it until it ends, sending signals or killing it as the launch asks. RunEngine builds argv from
 * EngineExecutable plus the launch's arguments. It builds envp from the current environment,
 * dropping each variable the launch names and re-adding those that have a value. Both are built
 * before fork, so the child can use them directly. The parent polls every 5 ms with wait4, which
 * also returns the child's CPU use, then reads the output files back and removes their temporary
 * folder.
 */
#include "app/EngineProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Marrowvane::Testing
{

std::filesystem::path EngineExecutable()
{
    // MARROWVANE_BINARY_DIR is a compile-time macro, so the path is fixed when the tests are
    // built.
    return std::filesystem::path(MARROWVANE_BINARY_DIR) / "bin" / "marrowvane";
}

std::filesystem::path MakeTempFolder(const std::string& name)
{
    // The process id plus a random number keep names from clashing between test processes.
    // remove_all first makes sure a leftover folder with the same name starts empty.
    std::random_device random;
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("marrowvane-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode and truncation make the file hold exactly content, replacing any earlier text;
    // missing parent folders are created first.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened gives an empty string; RecordedId treats that as "no id".
    content << file.rdbuf();
    return content.str();
}

EngineRun RunEngine(const EngineLaunch& launch)
{
    const auto folder = MakeTempFolder("run");
    const auto outPath = folder / "out.txt";
    const auto errPath = folder / "err.txt";

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        // The variable's name is everything before the first '='; the whole entry is used when
        // there is none.
        const std::string name = text.substr(0, text.find('='));
        if (launch.environment.find(name) == launch.environment.end())
        {
            environment.push_back(text);
        }
    }
    for (const auto& [name, value] : launch.environment)
    {
        // A variable with no value is only dropped, which removes it from the engine's
        // environment.
        if (value)
        {
            environment.push_back(name + "=" + *value);
        }
    }
    std::vector<std::string> arguments{EngineExecutable().string()};
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    for (auto& argument : arguments)
    {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment)
    {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // Standard input comes from /dev/null and output goes to files, so the parent can still
        // read everything after the child is killed.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // 126, 125 and 127 mark failures in the child before the engine runs: chdir, setrlimit and
        // execve.
        if (!launch.workingDirectory.empty() && ::chdir(launch.workingDirectory.c_str()) != 0)
        {
            ::_exit(126);
        }
        if (launch.fileSizeLimit)
        {
            // A write past the limit then fails instead of ending the process.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(*launch.fileSizeLimit),
                               static_cast<rlim_t>(*launch.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            {
                ::_exit(125);
            }
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    EngineRun run;
    const auto start = std::chrono::steady_clock::now();
    bool terminated = false;
    int status = 0;
    rusage usage{};
    while (true)
    {
        // With WNOHANG, wait4 returns 0 while the child is still running; once it reaps the child,
        // usage holds its CPU time.
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
        {
            break;
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // Fires at most once. When there is an action, the signal is sent only if
        // signalAfterAction is set.
        if (launch.terminateAfter && !terminated && elapsed >= *launch.terminateAfter)
        {
            if (launch.action)
            {
                launch.action();
                if (launch.signalAfterAction)
                {
                    ::kill(pid, launch.terminateSignal);
                }
            }
            else
            {
                ::kill(pid, launch.terminateSignal);
            }
            terminated = true;
        }
        // Both files are re-read on every poll. terminated is shared with terminateAfter, so at
        // most one of the two triggers sends a signal.
        if (!launch.terminateWhenPrinted.empty() && !terminated &&
            (ReadFile(outPath).find(launch.terminateWhenPrinted) != std::string::npos ||
             ReadFile(errPath).find(launch.terminateWhenPrinted) != std::string::npos))
        {
            ::kill(pid, launch.terminateSignal);
            terminated = true;
        }
        // Checked even after a signal was sent. SIGKILL and a blocking wait then reap the child,
        // so run.signal becomes SIGKILL and exitCode stays -1.
        if (elapsed >= launch.timeout)
        {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal keeps exitCode -1, which is what the SIGKILL cases in the fault
    // tests expect.
    if (WIFEXITED(status))
    {
        run.exitCode = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status))
    {
        run.signal = WTERMSIG(status);
    }
    // User and system times are added; e.g. 1 s 500000 µs user and 0 s 250000 µs system give 1.75.
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    std::filesystem::remove_all(folder);
    return run;
}

} // namespace Marrowvane::Testing
