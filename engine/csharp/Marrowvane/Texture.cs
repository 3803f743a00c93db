using System;
using System.Buffers.Binary;

namespace Marrowvane;

/// <summary>
/// An image file of the game, named once: <c>Texture coin = Texture.Load("assets/coin.png");</c> in a
/// field, then <c>canvas.DrawSprite(coin, box)</c>. Its path is checked when it is loaded, and
/// <see cref="Width"/> and <see cref="Height"/> come from the PNG file's header. A texture is taken
/// wherever a path is (it converts to its <see cref="Path"/>), and draws exactly what that path draws.
/// </summary>
public sealed class Texture
{
    // A PNG's signature and its IHDR chunk's length, type, width and height.
    private const int PngHeaderBytes = 24;
    private static ReadOnlySpan<byte> PngStart =>
        new byte[] { 0x89, (byte)'P', (byte)'N', (byte)'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, (byte)'I', (byte)'H', (byte)'D', (byte)'R' };

    private Texture(string path, int width, int height)
    {
        Path = path;
        Width = width;
        Height = height;
    }

    /// <summary>The image file, relative to the project directory, e.g. "assets/coin.png".</summary>
    public string Path { get; }

    /// <summary>The image's width in pixels, as its PNG header says; 0 when unknown (see <see cref="Load"/>).</summary>
    public int Width { get; }

    /// <summary>The image's height in pixels; 0 when unknown.</summary>
    public int Height { get; }

    /// <summary>
    /// Names an image file, relative to the project directory (the working directory). Its width and
    /// height are read from a PNG's header (the first 24 bytes of a regular file); they are 0 for a file
    /// that is missing, not a regular file or not a PNG. Such a texture still draws as its path does:
    /// the engine fills the box with the fallback colour and warns once.
    /// </summary>
    /// <exception cref="ArgumentException">The path is empty or holds '|' or a line break.</exception>
    public static Texture Load(string path)
    {
        ArgumentNullException.ThrowIfNull(path);
        if (path.Length == 0 || path.AsSpan().IndexOfAny("|\r\n") >= 0)
        {
            throw new ArgumentException($"Texture path '{path}' must not be empty or contain '|' or line breaks.", nameof(path));
        }
        byte[]? start = GameFile.ReadStart(path, PngHeaderBytes, out _);
        if (start == null || start.Length < PngHeaderBytes || !start.AsSpan(0, PngStart.Length).SequenceEqual(PngStart))
        {
            return new Texture(path, 0, 0);
        }
        int width = BinaryPrimitives.ReadInt32BigEndian(start.AsSpan(16));
        int height = BinaryPrimitives.ReadInt32BigEndian(start.AsSpan(20));
        return width > 0 && height > 0 ? new Texture(path, width, height) : new Texture(path, 0, 0);
    }

    /// <summary>The texture's <see cref="Path"/>, so that a texture goes wherever a path does.</summary>
    public static implicit operator string(Texture texture) => texture?.Path!;

    /// <summary>The path.</summary>
    public override string ToString() => Path;
}
