using System;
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

    private sealed class DrawingGame(Action<Canvas> draw) : Game
    {
        public override void Draw(Canvas canvas) => draw(canvas);
    }
}
