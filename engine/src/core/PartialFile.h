#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

namespace Marrowvane
{

// A file written beside its final name, as PATH.partial, and moved over PATH
// only when it is complete: screenshots, input recordings and audio
// recordings are written this way. Until Commit succeeds whatever was at
// PATH stays as it was; a write that fails (a full disk), a run that ends
// without Commit, and a move that fails all leave the old file and remove the
// partial one. Only a process that dies outright leaves PATH.partial behind,
// with what was written (and flushed) before it died.
class PartialFile
{
public:
    PartialFile() = default;
    ~PartialFile() { Abandon(); }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // The name the file is written under before Commit.
    static std::filesystem::path PartialPath(const std::filesystem::path& path);

    // Creates PATH.partial (not its folder). False when it cannot be created.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return file != nullptr; }

    // Appends bytes; a failure is remembered and makes Commit fail.
    void Write(std::span<const std::byte> bytes);
    void Write(std::string_view text);
    // Hands what was written to the system now (a recording flushes each
    // frame, so a crash leaves the frames before it in PATH.partial).
    void Flush();
    // For writers that go back to fill in a header (WavWriter): the open
    // stream, or null. Its errors count as the file's own.
    std::FILE* Stream() const { return file; }
    // A write or flush failed.
    bool Failed() const { return failed || (file != nullptr && std::ferror(file) != 0); }

    // Closes the file and moves it over PATH. False (PATH untouched, the
    // partial file removed) when a write, the close or the move failed.
    bool Commit();
    // Closes and removes the partial file; PATH stays as it was.
    void Abandon();

private:
    std::FILE* file = nullptr;
    std::filesystem::path target;
    bool failed = false;
};

// Writes bytes to path through a PartialFile; false when anything failed,
// with whatever was at path left as it was.
bool WriteFileWhole(const std::filesystem::path& path, std::span<const std::byte> bytes);

} // namespace Marrowvane
