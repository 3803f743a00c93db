using System;
using System.Buffers.Binary;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Numerics;

namespace Marrowvane.Tests;

// Measuring text as the engine lays it out (the cases of
// engine/csharp/text-vectors.txt, which the engine's tests share), and drawing it.
public class TextTests
{
    public static IEnumerable<object[]> Vectors() =>
        Harness.VectorCases("text-vectors.txt");

    [Theory]
    [MemberData(nameof(Vectors))]
    public void MeasuresEveryTextAsTheEngineLaysItOut(string parameters, string text, string expected)
    {
        int[] p = parameters.Split(' ').Select(s => int.Parse(s, CultureInfo.InvariantCulture)).ToArray();
        var layout = new TextLayout();
        layout.LayOut(text.Replace("<LF>", "\n"), FontCatalog.BuiltIn, FontCatalog.BuiltIn, p[0], p[1]);
        string measured = string.Join(' ', new[] { layout.Width, layout.Height }.Concat(layout.LineWidths));
        Assert.Equal(expected, measured);
    }

    [Fact]
    public void TheBuiltInFontReadsAsTheEngineReadsIt()
    {
        FontMetrics font = FontCatalog.BuiltIn;
        Assert.Equal((2048, 1901, -483, 0), (font.UnitsPerEm, font.Ascender, font.Descender, font.LineGap));
        Assert.Equal(36, font.GlyphOf('A'));
        Assert.Equal(5857, font.GlyphOf(0x1F600));
        Assert.Equal(0, font.GlyphOf(0xE000));
        Assert.Equal(-131, font.Kerning(36, 57));
        Assert.Equal(1401, font.Advance(36));
    }

    [Fact]
    public void MeasureTextIsInTheCanvasUnits()
    {
        var game = new RecordingGame();
        var (_, _) = Harness.Runner(game, agreed: ProtocolExtensions.Draw | ProtocolExtensions.Text);
        Canvas canvas = game.Canvas;
        Assert.Equal(new Vector2(89, 19), canvas.Screen.MeasureText("Hello world", 16));
        Assert.Equal(new Vector2(44, 38), canvas.Screen.MeasureText("Hello world", 16, wrapWidth: 88));
        game.Camera.Zoom = 2;
        Assert.Equal(new Vector2(89, 19) / 2, canvas.MeasureText("Hello world", 8));
        Assert.Equal(Vector2.Zero, canvas.Screen.MeasureText("A", 0.4f));
        Assert.Equal(Vector2.Zero, canvas.Screen.MeasureText("A", 513));
    }

    [Fact]
    public void AFontThatCannotBeUsedMeasuresAsTheBuiltInFont()
    {
        string directory = Directory.CreateTempSubdirectory().FullName;
        try
        {
            File.WriteAllText(Path.Combine(directory, "broken.ttf"), "not a font at all");
            var fonts = new FontCatalog { ProjectDirectory = directory };
            Assert.Same(FontCatalog.BuiltIn, fonts.Get("broken.ttf"));
            Assert.Same(FontCatalog.BuiltIn, fonts.Get("missing.ttf"));
            Assert.Same(FontCatalog.BuiltIn, fonts.Get(null));
            byte[] font = File.ReadAllBytes(Path.Combine(Harness.SourceDirectory, "engine/fonts/DejaVuSans.ttf"));
            File.WriteAllBytes(Path.Combine(directory, "copy.ttf"), font);
            Assert.NotSame(FontCatalog.BuiltIn, fonts.Get("copy.ttf"));
            // Cut short anywhere: read or refused, never a throw.
            for (int length = 0; length < font.Length; length += 1 + length / 8)
            {
                FontMetrics? cut = FontMetrics.Read(font[..length]);
                Assert.True(cut == null || cut.GlyphOf('A') < cut.GlyphCount);
            }
        }
        finally
        {
            Directory.Delete(directory, true);
        }
    }

    [Fact]
    public void TextIsSentOnlyToAnEngineThatAgreedText()
    {
        foreach (ProtocolExtensions agreed in new[] { ProtocolExtensions.None, ProtocolExtensions.Draw })
        {
            var game = new DrawingGame(c => c.DrawText("Score", 1, 2, 16, Color.White));
            var (runner, take) = Harness.Runner(game, agreed: agreed);
            runner.Frame("FRAME|0||0,0|"u8);
            Assert.DoesNotContain(take(), l => l.StartsWith("TEXT_DRAW|"));
        }
    }

    [Fact]
    public void LineBreaksAndBackslashesAreEscapedAndAFontPathIsChecked()
    {
        var game = new DrawingGame(c =>
        {
            c.Screen.DrawText("a\\b\r\nc", 0, 0, 16, Color.White, TextAlign.Center);
            c.DrawText("", 0, 0, 16, Color.White);
            Assert.Throws<ArgumentException>(() => c.DrawText("x", 0, 0, 16, Color.White, font: "a|b.ttf"));
        });
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Draw | ProtocolExtensions.Text);
        runner.Frame("FRAME|0||0,0|"u8);
        Assert.Equal(new[] { "TEXT_DRAW|0|1|0|0|16|255|255|255|255|1|0|0||a\\\\b\\nc" },
                     take().Where(l => l.StartsWith("TEXT_DRAW|")));
    }

    // A watched font file changed: the engine draws with the new file from the frame
    // whose FONT_CHANGED names it, and MeasureText measures with it from then on too.
    [Fact]
    public void AFontTheEngineLoadedAgainIsMeasuredAnewFromThatFrame()
    {
        string directory = Directory.CreateTempSubdirectory().FullName;
        try
        {
            string path = Path.Combine(directory, "f.ttf");
            byte[] font = File.ReadAllBytes(Path.Combine(Harness.SourceDirectory, "engine/fonts/DejaVuSans.ttf"));
            File.WriteAllBytes(path, font);
            Vector2 measured = default;
            var game = new DrawingGame(c => measured = c.Screen.MeasureText("Hi", 16, font: "f.ttf"));
            var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Draw | ProtocolExtensions.Text | ProtocolExtensions.Fonts);
            game.Canvas.Fonts.ProjectDirectory = directory;
            runner.Frame("FRAME|0||0,0|"u8);
            Vector2 before = measured;
            File.WriteAllBytes(path, WithUnitsPerEm(font, 1024)); // twice as large
            runner.Frame("FRAME|0||0,0|"u8);
            Assert.Equal(before, measured); // the engine has not loaded it again yet
            runner.FontChanged("f.ttf"u8);
            runner.Frame("FRAME|0||0,0|"u8);
            Assert.Equal(2 * before.Y, measured.Y, 1f);
            Assert.DoesNotContain(take(), l => l.StartsWith("LOG|Warn|"));
        }
        finally
        {
            Directory.Delete(directory, true);
        }
    }

    [Fact]
    public void FontChangedIsTakenOnlyWhenAgreed()
    {
        var (_, lines) = Harness.Session(Harness.Args(typeof(RecordingGame).FullName!),
            "EXTENSIONS|text", "START", "FONT_CHANGED|f.ttf", "FRAME|0.016||0,0|");
        Assert.Contains("LOG|Warn|Ignored a line from the engine: FONT_CHANGED|f.ttf", lines);
        (_, lines) = Harness.Session(Harness.Args(typeof(RecordingGame).FullName!),
            "EXTENSIONS|text,fonts", "START", "FONT_CHANGED|f.ttf", "FRAME|0.016||0,0|");
        Assert.DoesNotContain(lines, l => l.StartsWith("LOG|Warn|"));
    }

    // The font with its head table's units per em changed.
    private static byte[] WithUnitsPerEm(byte[] font, int unitsPerEm)
    {
        byte[] changed = (byte[])font.Clone();
        int tables = BinaryPrimitives.ReadUInt16BigEndian(font.AsSpan(4));
        for (int i = 0; i < tables; i++)
        {
            int record = 12 + 16 * i;
            if (font.AsSpan(record, 4).SequenceEqual("head"u8))
            {
                int head = (int)BinaryPrimitives.ReadUInt32BigEndian(font.AsSpan(record + 8));
                BinaryPrimitives.WriteUInt16BigEndian(changed.AsSpan(head + 18), (ushort)unitsPerEm);
            }
        }
        return changed;
    }

    private sealed class DrawingGame(Action<Canvas> draw) : Game
    {
        public override void Draw(Canvas canvas) => draw(canvas);
    }
}
