/*
 * Tests the three log levels: each writes "[Level] " and the message byte for byte plus one
 * newline, Info and Warn to standard output and Error to standard error. Most cases capture both
 * streams with googletest and check that the other stays empty. SharedConsole points both standard
 * descriptors at one file, so a test can read it after each call and see that lines arrive whole,
 * in call order and at once. A 1 MiB message checks that nothing is cut short.
 */
#include "core/Log.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace Marrowvane
{
namespace
{

using namespace std::string_literals;

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// Reads in binary mode, so the test sees exactly the bytes on disk at this moment, with no
// line-end translation.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Points standard output and standard error at one file, as a console does
// when both streams go to it, and restores them afterwards.
class SharedConsole
{
public:
    explicit SharedConsole(const std::filesystem::path& file)
    {
        // Flushing first keeps output still buffered for the real stdout and stderr from landing
        // in the shared file.
        std::fflush(stdout);
        std::fflush(stderr);
        // The duplicates keep the original descriptors alive, so the destructor can restore them.
        savedOut = dup(STDOUT_FILENO);
        savedErr = dup(STDERR_FILENO);
#ifdef _WIN32
        const int fd = _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_APPEND | _O_BINARY,
                              _S_IREAD | _S_IWRITE);
#else
        // O_APPEND sends every write to the file's current end, so writes through the two
        // descriptors follow each other instead of overwriting; O_TRUNC starts the file empty.
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
#endif
        // Both standard descriptors now share one open file; fd can be closed because the two
        // duplicates keep it open.
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~SharedConsole()
    {
        // Anything still buffered goes into the shared file before the descriptors point back.
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut, STDOUT_FILENO);
        dup2(savedErr, STDERR_FILENO);
        close(savedOut);
        close(savedErr);
    }
    SharedConsole(const SharedConsole&) = delete;
    SharedConsole& operator=(const SharedConsole&) = delete;

private:
    // -1 until the constructor's dup; the destructor restores from and closes these.
    int savedOut = -1;
    int savedErr = -1;
};

// One table row: the log function, whether its text belongs on stderr, the input and the exact
// text expected.
struct LogCase
{
    void (*log)(const std::string&);
    bool toStderr;
    std::string message;
    std::string expected;
};

TEST(LogTest, EachLevelWritesItsPrefixAndTheMessageToItsStream)
{
    const LogCase cases[] = {
        {LogInfo, false, "hello", "[Info] hello\n"},
        {LogWarn, false, "careful", "[Warn] careful\n"},
        {LogError, true, "", "[Error] \n"},
        {LogError, true, "broken", "[Error] broken\n"},
        // Written unchanged: no quoting, no escaping, prefix on the first line only.
        {LogInfo, false, "two\nlines", "[Info] two\nlines\n"},
        {LogWarn, false, "100% \"quoted\" \\ %s", "[Warn] 100% \"quoted\" \\ %s\n"},
        {LogError, true, "nul\0byte\xff"s, "[Error] nul\0byte\xff\n"s},
    };
    for (const LogCase& logCase : cases)
    {
        SCOPED_TRACE(logCase.expected);
        // Both streams are captured on every case, so the one the message must not reach can be
        // checked to be empty.
        CaptureStdout();
        CaptureStderr();
        logCase.log(logCase.message);
        const std::string out = GetCapturedStdout();
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(logCase.toStderr ? err : out, logCase.expected);
        EXPECT_EQ(logCase.toStderr ? out : err, "");
    }
}

TEST(LogTest, LinesOfBothStreamsStayWholeAndInOrderOnOneConsole)
{
    Testing::TemporaryDirectory directory;
    const std::filesystem::path console = directory.Path() / "console.txt";
    {
        // Reading the file after each call proves every line is already written, and that Warn on
        // stdout and Error on stderr keep call order in one file.
        SharedConsole shared(console);
        LogWarn("first");
        // Already on the console before anything else is written: flushed.
        EXPECT_EQ(ReadAll(console), "[Warn] first\n");
        LogError("second");
        EXPECT_EQ(ReadAll(console), "[Warn] first\n[Error] second\n");
        LogInfo("third");
        EXPECT_EQ(ReadAll(console), "[Warn] first\n[Error] second\n[Info] third\n");
    }
}

TEST(LogTest, LongMessageIsWrittenWhole)
{
    // 1 << 20 is 1,048,576 bytes, far past a stream buffer, so any partial write would show as a
    // short capture.
    const std::string message(1 << 20, 'm');
    CaptureStdout();
    LogInfo(message);
    EXPECT_EQ(GetCapturedStdout(), "[Info] " + message + "\n");
}

} // namespace
} // namespace Marrowvane
