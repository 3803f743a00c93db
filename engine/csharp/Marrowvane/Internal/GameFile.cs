using System;
using System.IO;
using System.Runtime.InteropServices;
using Microsoft.Win32.SafeHandles;

namespace Marrowvane;

// The script host's own reads of the game's files (fonts for MeasureText,
// project.json, the game's assemblies), by the engine's rules: a regular file
// only (a pipe would block the game for good, a device such as /dev/zero would
// never end), at most a named size, read to its end without ever holding more
// than that. On Linux the file is opened without waiting (a pipe opens at once)
// and its type is asked of the open file, so nothing can be swapped in between;
// on Windows .NET opens files on disk only.
internal static class GameFile
{
    // The engine's limit for the files it reads whole (kMaxTextFileBytes,
    // engine/src/core/FileSystem.h): project.json, and the game's assemblies.
    public const int MaxTextFileBytes = 256 << 20;

    // The file's bytes, or null with the reason, e.g. "not a regular file".
    public static byte[]? Read(string path, int maxBytes, out string problem) =>
        WithFile(path, (SafeFileHandle handle, out string reason) => ReadAll(handle, maxBytes, out reason), out problem);

    // The file's first bytes (fewer if it is shorter), by the same rules: a
    // header, without reading the whole file.
    public static byte[]? ReadStart(string path, int count, out string problem) =>
        WithFile(path, (SafeFileHandle handle, out string reason) => ReadStart(handle, count, out reason), out problem);

    private delegate byte[]? FileReader(SafeFileHandle handle, out string problem);

    private static byte[]? WithFile(string path, FileReader read, out string problem)
    {
        problem = "it cannot be read";
        try
        {
            using SafeFileHandle? handle = OperatingSystem.IsWindows() ? OpenOnWindows(path) : OpenOnLinux(path, ref problem);
            return handle == null ? null : read(handle, out problem);
        }
        catch (Exception exception) when (exception is IOException or UnauthorizedAccessException or ArgumentException or
                                              NotSupportedException or DllNotFoundException or EntryPointNotFoundException)
        {
            problem = exception is FileNotFoundException or DirectoryNotFoundException ? "not found" : "it cannot be read";
            return null;
        }
    }

    private static byte[] ReadStart(SafeFileHandle handle, int count, out string problem)
    {
        byte[] bytes = new byte[count];
        int filled = 0;
        for (int read = -1; read != 0 && filled < count; filled += read)
        {
            read = RandomAccess.Read(handle, bytes.AsSpan(filled), filled);
        }
        problem = string.Empty;
        return bytes[..filled];
    }

    private static byte[]? ReadAll(SafeFileHandle handle, int maxBytes, out string problem)
    {
        long length = RandomAccess.GetLength(handle);
        problem = $"larger than {Size(maxBytes)}";
        if (length > maxBytes)
        {
            return null;
        }
        // The file may change while it is read: it is read to its end, never past the limit.
        byte[] bytes = new byte[(int)length];
        int filled = 0;
        while (true)
        {
            if (filled == bytes.Length)
            {
                if (bytes.Length > maxBytes)
                {
                    return null;
                }
                Array.Resize(ref bytes, (int)Math.Min((long)maxBytes + 1, Math.Max(4096L, 2L * bytes.Length)));
            }
            int read = RandomAccess.Read(handle, bytes.AsSpan(filled), filled);
            if (read == 0)
            {
                break;
            }
            filled += read;
        }
        problem = string.Empty;
        return filled == bytes.Length ? bytes : bytes[..filled];
    }

    private static string Size(int bytes) => bytes % (1 << 20) == 0 ? $"{bytes >> 20} MiB" : $"{bytes} bytes";

    private static SafeFileHandle OpenOnWindows(string path) =>
        File.OpenHandle(path, FileMode.Open, FileAccess.Read, FileShare.ReadWrite | FileShare.Delete);

    private static SafeFileHandle? OpenOnLinux(string path, ref string problem)
    {
        if (path.Contains('\0'))
        {
            return null;
        }
        int descriptor = Open(path, OpenReadOnly | OpenNonBlocking | OpenCloseOnExec);
        if (descriptor < 0)
        {
            problem = Marshal.GetLastPInvokeError() == NoSuchFile ? "not found" : problem;
            return null;
        }
        var handle = new SafeFileHandle(descriptor, ownsHandle: true);
        var status = new byte[StatxSize];
        if (Statx(descriptor, string.Empty, AtEmptyPath, StatxType, status) != 0)
        {
            handle.Dispose();
            return null;
        }
        int type = BitConverter.ToUInt16(status, StatxModeOffset) & FileTypeMask;
        if (type != RegularFile)
        {
            handle.Dispose();
            problem = type == Folder ? "a folder, not a file" : "not a regular file";
            return null;
        }
        return handle;
    }

    // Linux (x86-64, ARM, AArch64, RISC-V): open(2) flags, errno, and statx(2),
    // whose record is the same on every architecture.
    private const int OpenReadOnly = 0;
    private const int OpenNonBlocking = 0x800;
    private const int OpenCloseOnExec = 0x80000;
    private const int NoSuchFile = 2;
    private const int AtEmptyPath = 0x1000;
    private const uint StatxType = 0x1;
    private const int StatxSize = 256;
    private const int StatxModeOffset = 28;
    private const int FileTypeMask = 0xF000;
    private const int RegularFile = 0x8000;
    private const int Folder = 0x4000;

    [DllImport("libc", EntryPoint = "open", SetLastError = true)]
    private static extern int Open([MarshalAs(UnmanagedType.LPUTF8Str)] string path, int flags);

    [DllImport("libc", EntryPoint = "statx", SetLastError = true)]
    private static extern int Statx(int directory, [MarshalAs(UnmanagedType.LPUTF8Str)] string path, int flags, uint mask,
                                    [Out] byte[] status);
}
