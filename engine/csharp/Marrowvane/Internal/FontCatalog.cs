using System;
using System.Collections.Generic;
using System.IO;

namespace Marrowvane;

// The fonts text is measured with: the built-in one (DejaVu Sans, embedded in this
// assembly from the same engine/fonts/DejaVuSans.ttf the engine carries) and the
// game's own files, each read once (GameFile: a regular file of at most the
// engine's FontMetrics::kMaxFontBytes). A file that cannot be read or fails the
// checks stands for the built-in font, as in the engine, with one warning. When
// the engine says that a font file changed (extension "fonts"), it is read again.
internal sealed class FontCatalog
{
    private readonly Dictionary<string, FontMetrics> byPath = new();

    public static FontMetrics BuiltIn { get; } = ReadBuiltIn();

    // The base of relative font paths: the project directory once the game runs.
    public string ProjectDirectory { get; set; } = string.Empty;

    // Where a font that cannot be used is reported; nowhere until the game runs.
    public Logger? Log { get; set; }

    // The metrics of a font path as a draw names it; null or empty: the built-in font.
    public FontMetrics Get(string? font)
    {
        if (string.IsNullOrEmpty(font))
        {
            return BuiltIn;
        }
        if (!byPath.TryGetValue(font, out FontMetrics? metrics))
        {
            metrics = Open(font) ?? BuiltIn;
            byPath.Add(font, metrics);
        }
        return metrics;
    }

    // The font file changed: it is read again when next measured with.
    public void Forget(string font) => byPath.Remove(font);

    private FontMetrics? Open(string font)
    {
        byte[]? bytes = GameFile.Read(Path.Combine(ProjectDirectory, font), FontMetrics.MaxFontBytes, out string problem);
        FontMetrics? metrics = bytes != null ? FontMetrics.Read(bytes) : null;
        if (metrics == null)
        {
            problem = bytes != null ? "not a font it can read" : problem;
            Log?.Warn($"Font {font} cannot be used for measuring ({problem}); MeasureText measures its text in the built-in font.");
        }
        return metrics;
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
