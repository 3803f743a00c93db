using System;
using System.Linq;
using System.Numerics;

namespace Marrowvane.Tests;

// The Canvas's lines with and without the "draw" extension, and RGBA colours.
public class DrawTests
{
    // The lines one Draw gives (the CAMERA line left out), with the camera at
    // (100, 50) and zoom 2 for the screen-space cases.
    private static string[] Lines(bool extended, Action<Canvas> draw)
    {
        var game = new DrawGame(draw);
        var (runner, take) = Harness.Runner(game, agreed: extended ? ProtocolExtensions.Draw : ProtocolExtensions.None);
        runner.Frame("FRAME|0||0,0|"u8);
        return take().Where(l => !l.StartsWith("CAMERA|")).ToArray();
    }

    [Theory]
    [InlineData(true, "FILL|2|0|10|20|30|40|255|0|0|128")]
    [InlineData(false, "RECT|10|20|30|40|255|0|0")] // alpha from 128 up: opaque
    public void RectCarriesLayerAndAlpha(bool extended, string expected) =>
        Assert.Equal(new[] { expected }, Lines(extended, c => c.DrawRect(10, 20, 30, 40, new Color(255, 0, 0, 128), layer: 2)));

    [Theory]
    [InlineData(true, new[] { "FILL|0|1|10|20|30|40|1|2|3|255", "FILL|-1|1|0|0|4|4|0|0|0|127", "DEBUG_RECT|105|60|15|20|1|2|3" })]
    [InlineData(false, new[] { "RECT|105|60|15|20|1|2|3", "DEBUG_RECT|105|60|15|20|1|2|3" })] // through the camera; alpha 127 draws nothing
    public void ScreenSpaceIgnoresTheCamera(bool extended, string[] expected) =>
        Assert.Equal(expected, Lines(extended, c =>
        {
            Canvas hud = c.Screen;
            Assert.Same(hud, hud.Screen);
            Assert.Same(c, hud.World);
            hud.DrawRect(new Rect(10, 20, 30, 40), new Color(1, 2, 3), layer: 0);
            hud.DrawRect(0, 0, 4, 4, Color.Black.WithAlpha(127), layer: -1);
            hud.DrawOutline(10, 20, 30, 40, new Color(1, 2, 3)); // outlines are always sent in world units
        }));

    [Theory]
    [InlineData(true, "SPRITE|1|2|32|16|255|0|255|a/b c.png")] // an IMAGE with nothing but the defaults, shorter
    [InlineData(false, "SPRITE|1|2|32|16|255|0|255|a/b c.png|false|false")]
    public void SpriteDefaults(bool extended, string expected) =>
        Assert.Equal(new[] { expected }, Lines(extended, c => c.DrawSprite("a/b c.png", 1, 2, 32, 16)));

    // With "draw" agreed, a draw that a SPRITE or RECT line says exactly (layer 0, world
    // space, opaque white tint or opaque colour, whole image, no turn, no flip) takes
    // that shorter line, its box not moved by the camera; any other stays IMAGE or FILL.
    [Theory]
    [InlineData("sprite", "SPRITE|1.5|-2|32|16|255|0|255|a.png")]
    [InlineData("sprite, fallback", "SPRITE|1.5|-2|32|16|1|2|3|a.png")]
    [InlineData("sprite, pivot", "SPRITE|1.5|-2|32|16|255|0|255|a.png")]
    [InlineData("sprite, empty source", "SPRITE|1.5|-2|32|16|255|0|255|a.png")]
    [InlineData("sprite, rotation 0", "SPRITE|1.5|-2|32|16|255|0|255|a.png")]
    [InlineData("sprite, layer 1", "IMAGE|1|0|1.5|-2|32|16|255|255|255|255|255|0|255|0|0|0|0|0|16|8|0|a.png")]
    [InlineData("sprite, layer -1", "IMAGE|-1|0|1.5|-2|32|16|255|255|255|255|255|0|255|0|0|0|0|0|16|8|0|a.png")]
    [InlineData("sprite, screen", "IMAGE|0|1|1.5|-2|32|16|255|255|255|255|255|0|255|0|0|0|0|0|16|8|0|a.png")]
    [InlineData("sprite, tint", "IMAGE|0|0|1.5|-2|32|16|255|255|254|255|255|0|255|0|0|0|0|0|16|8|0|a.png")]
    [InlineData("sprite, faded", "IMAGE|0|0|1.5|-2|32|16|255|255|255|254|255|0|255|0|0|0|0|0|16|8|0|a.png")]
    [InlineData("sprite, source", "IMAGE|0|0|1.5|-2|32|16|255|255|255|255|255|0|255|0|0|1|1|0|16|8|0|a.png")]
    [InlineData("sprite, rotation", "IMAGE|0|0|1.5|-2|32|16|255|255|255|255|255|0|255|0|0|0|0|0.5|16|8|0|a.png")]
    [InlineData("sprite, rotation -0", "IMAGE|0|0|1.5|-2|32|16|255|255|255|255|255|0|255|0|0|0|0|-0|16|8|0|a.png")]
    [InlineData("sprite, flipX", "IMAGE|0|0|1.5|-2|32|16|255|255|255|255|255|0|255|0|0|0|0|0|16|8|1|a.png")]
    [InlineData("sprite, flipY", "IMAGE|0|0|1.5|-2|32|16|255|255|255|255|255|0|255|0|0|0|0|0|16|8|2|a.png")]
    [InlineData("sprite, white tint", "SPRITE|1.5|-2|32|16|255|0|255|a.png")]
    [InlineData("sprite, NaN width", "IMAGE|0|0|1.5|-2|NaN|16|255|255|255|255|255|0|255|0|0|0|0|0|NaN|8|0|a.png")]
    [InlineData("sprite, NaN pivot", "IMAGE|0|0|1.5|-2|32|16|255|255|255|255|255|0|255|0|0|0|0|0|NaN|8|0|a.png")]
    [InlineData("rect", "RECT|1.5|-2|30|40|1|2|3")]
    [InlineData("rect, layer 1", "FILL|1|0|1.5|-2|30|40|1|2|3|255")]
    [InlineData("rect, screen", "FILL|0|1|1.5|-2|30|40|1|2|3|255")]
    [InlineData("rect, alpha 254", "FILL|0|0|1.5|-2|30|40|1|2|3|254")]
    [InlineData("rect, alpha 0", "FILL|0|0|1.5|-2|30|40|1|2|3|0")]
    public void DrawsThatVersionOneSaysTakeItsLines(string draw, string expected)
    {
        var box = new Rect(1.5f, -2, 32, 16);
        var area = new Rect(1.5f, -2, 30, 40);
        var color = new Color(1, 2, 3);
        Action<Canvas> action = draw switch
        {
            "sprite" => c => c.DrawSprite("a.png", box),
            "sprite, fallback" => c => c.DrawSprite("a.png", box, fallback: color),
            "sprite, pivot" => c => c.DrawSprite("a.png", box, pivot: new Vector2(-3, float.PositiveInfinity)),
            "sprite, empty source" => c => c.DrawSprite("a.png", box, source: new Rect(0.4f, 0, 0.4f, 0)),
            "sprite, rotation 0" => c => c.DrawSprite("a.png", box, rotation: 0f),
            "sprite, layer 1" => c => c.DrawSprite("a.png", box, layer: 1),
            "sprite, layer -1" => c => c.DrawSprite("a.png", box, layer: -1),
            "sprite, screen" => c => c.Screen.DrawSprite("a.png", box),
            "sprite, tint" => c => c.DrawSprite("a.png", box, tint: new Color(255, 255, 254)),
            "sprite, faded" => c => c.DrawSprite("a.png", box, tint: Color.White.WithAlpha(254)),
            "sprite, source" => c => c.DrawSprite("a.png", box, source: new Rect(0, 0, 1, 1)),
            "sprite, rotation" => c => c.DrawSprite("a.png", box, rotation: 0.5f),
            "sprite, rotation -0" => c => c.DrawSprite("a.png", box, rotation: -0f),
            "sprite, flipX" => c => c.DrawSprite("a.png", box, flipX: true),
            "sprite, flipY" => c => c.DrawSprite("a.png", box, flipY: true),
            "sprite, white tint" => c => c.DrawSprite("a.png", box, tint: Color.White),
            "sprite, NaN width" => c => c.DrawSprite("a.png", box with { Width = float.NaN }),
            "sprite, NaN pivot" => c => c.DrawSprite("a.png", box, pivot: new Vector2(float.NaN, 8)),
            "rect" => c => c.DrawRect(area, color),
            "rect, layer 1" => c => c.DrawRect(area, color, layer: 1),
            "rect, screen" => c => c.Screen.DrawRect(area, color),
            "rect, alpha 254" => c => c.DrawRect(area, color.WithAlpha(254)),
            "rect, alpha 0" => c => c.DrawRect(area, color.WithAlpha(0)),
            _ => throw new ArgumentException(draw),
        };
        Assert.Equal(new[] { expected }, Lines(true, action));
    }

    [Theory]
    [InlineData(true, "IMAGE|3|1|5|6|48|48|200|100|50|140|1|2|3|16|0|16|15|-45.5|0|48|3|sheet.png")]
    [InlineData(false, "SPRITE|102.5|53|24|24|1|2|3|sheet.png|true|true")]
    public void SpriteWithEveryOption(bool extended, string expected) =>
        Assert.Equal(new[] { expected }, Lines(extended, c => c.Screen.DrawSprite(
            "sheet.png", new Rect(5, 6, 48, 48), flipX: true, flipY: true, fallback: new Color(1, 2, 3),
            tint: new Color(200, 100, 50, 140), source: new Rect(16, 0.4f, 15.6f, 15), rotation: -45.5f,
            pivot: new Vector2(0, 48), layer: 3)));

    // Sprites in runs reuse the fields around the box of the line before; every
    // field that differs, one at a time, still gets its own text.
    [Fact]
    public void SpritesInRunsWriteEachOfTheirOwnFields()
    {
        string again = string.Concat("a", ".png".AsSpan()); // "a.png", another string object
        Action<Canvas>[] draws =
        {
            c => c.DrawSprite("a.png", 1, 2, 32, 16),
            c => c.DrawSprite("a.png", 3, 4, 32, 16),
            c => c.DrawSprite(again, 3, 4, 32, 16),
            c => c.DrawSprite("b.png", 3, 4, 32, 16),
            c => c.DrawSprite("a.png", 3, 4, 32, 16, layer: 1),
            c => c.Screen.DrawSprite("a.png", 3, 4, 32, 16),
            c => c.DrawSprite("a.png", 3, 4, 32, 16, tint: Color.Red),
            c => c.DrawSprite("a.png", 3, 4, 32, 16, fallback: Color.Blue),
            c => c.DrawSprite("a.png", 3, 4, 32, 16, source: new Rect(1, 2, 3, 4)),
            c => c.DrawSprite("a.png", 3, 4, 32, 16, rotation: -0f),
            c => c.DrawSprite("a.png", 3, 4, 32, 16, rotation: 0f),
            c => c.DrawSprite("a.png", 3, 4, 32, 16, pivot: new Vector2(1, 1)),
            c => c.DrawSprite("a.png", 3, 4, 32, 48),
            c => c.DrawSprite("a.png", 3, 4, 32, 16, flipY: true),
            c => c.DrawSprite("a.png", 5, 6, 32, 16, flipY: true),
            // SPRITE lines, with and without the IMAGE fields compared, in turns.
            c => c.DrawSprite("a.png", 3, 4, 32, 16, tint: Color.White),
            c => c.DrawSprite("a.png", 5, 6, 32, 16),
            c => c.DrawSprite("a.png", 7, 8, 32, 16, pivot: new Vector2(16, 8)),
            c => c.DrawSprite("a.png", 5, 6, 16, 32),
            c => c.DrawSprite("a.png", 5, 6, 16, 32, fallback: Color.Blue),
            c => c.DrawSprite(again, 5, 6, 16, 32, fallback: Color.Blue),
            c => c.DrawSprite("a.png", 5, 6, -0f, 32, fallback: Color.Blue),
            c => c.DrawSprite("a.png", 5, 6, 0f, 32, fallback: Color.Blue),
            c => c.DrawSprite("a.png", 5, 6, 0f, -0f, fallback: Color.Blue),
            c => c.DrawSprite("a.png", 5, 6, float.NaN, 32, fallback: Color.Blue),
            c => c.DrawSprite("b.png", 5, 6, 0f, -0f, fallback: Color.Blue),
            c => c.Screen.DrawSprite("b.png", 5, 6, 0f, -0f, fallback: Color.Blue),
        };
        string[] alone = draws.Select(draw => Lines(true, draw).Single()).ToArray();
        Assert.Equal(alone, Lines(true, c => Array.ForEach(draws, draw => draw(c))));
    }

    [Theory]
    [InlineData(true)]
    [InlineData(false)]
    public void NegativeSourceSizeIsAGameError(bool extended)
    {
        string[] lines = Lines(extended, c => c.DrawSprite("a.png", 0, 0, 1, 1, source: new Rect(0, 0, -16, 16)));
        Assert.StartsWith("ERROR|DrawGame.Draw: System.ArgumentOutOfRangeException: A source rectangle's width and height must not be negative.", lines[0]);
        Assert.DoesNotContain(lines, l => l.StartsWith("IMAGE|") || l.StartsWith("SPRITE|"));
    }

    [Fact]
    public void FadedSpriteIsLeftOutWithoutTheExtension() =>
        Assert.Empty(Lines(false, c => c.DrawSprite("a.png", 0, 0, 1, 1, tint: Color.White.WithAlpha(127))));

    // With the extension the engine orders by layer, then by line: the host keeps call order.
    [Fact]
    public void DrawsKeepCallOrderAcrossKinds() =>
        Assert.Equal(new[] { "IMAGE", "RECT", "SPRITE", "FILL", "FILL", "IMAGE" }, Lines(true, c =>
        {
            c.DrawSprite("a.png", 0, 0, 1, 1, layer: 5);
            c.DrawRect(0, 0, 1, 1, Color.Red);
            c.DrawSprite("b.png", 0, 0, 1, 1);
            c.Screen.DrawRect(0, 0, 1, 1, Color.Red, layer: 9);
            c.DrawRect(0, 0, 1, 1, Color.Red.WithAlpha(9));
            c.DrawSprite("b.png", 0, 0, 1, 1, flipX: true);
        }).Select(l => l.Split('|')[0]));

    [Theory]
    [InlineData("#1a2b3c", 26, 43, 60, 255)]
    [InlineData("#1A2B3C80", 26, 43, 60, 128)]
    [InlineData("#00000000", 0, 0, 0, 0)]
    public void ColorsParseFromHexWithAlpha(string hex, int r, int g, int b, int a)
    {
        Color color = Color.FromHex(hex);
        Assert.Equal(new Color(r, g, b, a), color);
        Assert.Equal(hex.ToLowerInvariant(), color.ToString());
    }

    [Theory]
    [InlineData("#1a2b3c8")]
    [InlineData("#1a2b3c800")]
    [InlineData("#-1a2b3c8")]
    public void BadHexColorsWithAlphaThrow(string hex) => Assert.Throws<FormatException>(() => Color.FromHex(hex));

    [Fact]
    public void ColorsAreOpaqueUnlessGivenAnAlpha()
    {
        Assert.Equal(255, new Color(1, 2, 3).A);
        Assert.Equal(new Color(1, 2, 3, 255), new Color(1, 2, 3));
        Assert.Equal(new Color(0, 0, 0, 0), Color.Transparent);
        Assert.Equal(new Color(255, 0, 0, 0), new Color(300, -5, 0, -1)); // clamped
        Assert.Equal(new Color(128, 128, 128, 128), Color.Transparent.Lerp(Color.White, 0.5f));
        Assert.Equal(new Color(220, 50, 50, 64), Color.Red.WithAlpha(64));
    }

    internal sealed class DrawGame(Action<Canvas> draw) : Game
    {
        public override void Start()
        {
            Camera.X = 100;
            Camera.Y = 50;
            Camera.Zoom = 2;
        }

        public override void Draw(Canvas canvas) => draw(canvas);
    }
}
