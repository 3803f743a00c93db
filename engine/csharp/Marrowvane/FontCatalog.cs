using System;
using System.Collections.Generic;
using System.IO;

namespace Marrowvane;

// The fonts text is measured with: the built-in one (DejaVu Sans, embedded in this
// assembly from the same engine/fonts/DejaVuSans.ttf the engine carries) and the
// game's own files, each read once. A file that cannot be read or fails the checks
// stands for the built-in font, as in the engine (which warns about it).
internal sealed class FontCatalog
{
    private readonly Dictionary<string, FontMetrics> byPath = new();

    public static FontMetrics BuiltIn { get; } = ReadBuiltIn();

    // The base of relative font paths: the project directory once the game runs.
    public string ProjectDirectory { get; set; } = string.Empty;

    // The metrics of a font path as a draw names it; null or empty: the built-in font.
    public FontMetrics Get(string? font)
    {
        if (string.IsNullOrEmpty(font))
        {
            return BuiltIn;
        }
        if (!byPath.TryGetValue(font, out FontMetrics? metrics))
        {
            metrics = Open(Path.Combine(ProjectDirectory, font)) ?? BuiltIn;
            byPath.Add(font, metrics);
        }
        return metrics;
    }

    private static FontMetrics? Open(string path)
    {
        try
        {
            var file = new FileInfo(path);
            return file.Length > FontMetrics.MaxFontBytes ? null : FontMetrics.Read(File.ReadAllBytes(path));
        }
        catch (Exception e) when (e is IOException or UnauthorizedAccessException or ArgumentException or NotSupportedException)
        {
            return null;
        }
    }

    private static FontMetrics ReadBuiltIn()
    {
        using Stream stream = typeof(FontCatalog).Assembly.GetManifestResourceStream("Marrowvane.DejaVuSans.ttf")
            ?? throw new InvalidOperationException("The built-in font is missing from the Marrowvane assembly.");
        var bytes = new byte[stream.Length];
        stream.ReadExactly(bytes);
        return FontMetrics.Read(bytes) ?? throw new InvalidOperationException("The built-in font cannot be read.");
    }
}
