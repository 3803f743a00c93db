using System;
using System.Buffers.Binary;
using System.IO;
using System.Linq;
using System.Numerics;

namespace Marrowvane.Tests;

// The API's newer forms (Vector2, Flip, Texture, GameBase) beside the older ones:
// each draws exactly what the older form draws, byte for byte.
public class ApiFormTests
{
    // Everything one Draw writes, as bytes, with the camera at (100, 50) and zoom 2.
    private static byte[] Bytes(bool extended, Action<Canvas> draw)
    {
        var output = new MemoryStream();
        var writer = new LineWriter(output);
        var runner = new GameRunner(new DrawTests.DrawGame(draw), new GameSettings(".", "", 1f / 60f, 0, 0), writer);
        runner.Agree(extended ? ProtocolExtensions.Draw | ProtocolExtensions.Text : ProtocolExtensions.None);
        runner.Frame("FRAME|0||0,0|"u8);
        writer.Flush();
        return output.ToArray();
    }

    private static readonly Rect Box = new(1.5f, -2, 32, 16);

    // Each pair: the older form, then the newer one; drawn twice, on both canvases, so that
    // the lines kept from the draw before are used too.
    public static TheoryData<string, Action<Canvas>, Action<Canvas>> Pairs()
    {
        var pairs = new TheoryData<string, Action<Canvas>, Action<Canvas>>();
        foreach (Flip flip in new[] { Flip.None, Flip.Horizontal, Flip.Vertical, Flip.Horizontal | Flip.Vertical })
        {
            bool h = flip.HasFlag(Flip.Horizontal), v = flip.HasFlag(Flip.Vertical);
            pairs.Add($"flip {flip}, box", c => c.DrawSprite("a.png", Box, h, v), c => c.DrawSprite("a.png", Box, flip));
            pairs.Add($"flip {flip}, every option",
                c => c.DrawSprite("a.png", 1, 2, 3, 4, h, v, Color.Red, Color.Blue, new Rect(0, 0, 8, 8), 30, Vector2.One, 2),
                c => c.DrawSprite("a.png", 1, 2, 3, 4, flip, Color.Red, Color.Blue, new Rect(0, 0, 8, 8), 30, Vector2.One, 2));
        }
        Texture missing = Texture.Load("no such folder/a.png");
        pairs.Add("texture", c => c.DrawSprite("no such folder/a.png", Box), c => c.DrawSprite(missing, Box));
        pairs.Add("texture, flip", c => c.DrawSprite("no such folder/a.png", Box, true, false, layer: 3),
                  c => c.DrawSprite(missing, Box, Flip.Horizontal, layer: 3));
        pairs.Add("rect", c => c.DrawRect(1.5f, -2, 32, 16, Color.Green, 1),
                  c => c.DrawRect(new Vector2(1.5f, -2), new Vector2(32, 16), Color.Green, 1));
        pairs.Add("rect of vectors", c => c.DrawRect(Box, Color.Green), c => c.DrawRect(new Rect(Box.Position, Box.Size), Color.Green));
        pairs.Add("text", c => c.DrawText("Hi", 3, 4, 16, Color.White, TextAlign.Center, layer: 2),
                  c => c.DrawText("Hi", new Vector2(3, 4), 16, Color.White, TextAlign.Center, layer: 2));
        return pairs;
    }

    [Theory]
    [MemberData(nameof(Pairs))]
    public void NewerFormsWriteTheOlderFormsBytes(string name, Action<Canvas> older, Action<Canvas> newer)
    {
        Action<Canvas> Twice(Action<Canvas> draw) => c =>
        {
            draw(c);
            draw(c);
            draw(c.Screen);
        };
        foreach (bool extended in new[] { true, false })
        {
            byte[] expected = Bytes(extended, Twice(older));
            Assert.True(expected.Length > Bytes(extended, _ => { }).Length || (!extended && name == "text"), name);
            Assert.Equal(expected, Bytes(extended, Twice(newer)));
        }
    }

    [Fact]
    public void VectorFormsOfInputCameraAndRect()
    {
        var game = new DrawTests.DrawGame(_ => { });
        var (runner, _) = Harness.Runner(game);
        runner.Frame("FRAME|0||640,360|"u8);
        Assert.Equal(new Vector2(640, 360), game.Input.MousePosition);

        Camera camera = game.Camera; // at (100, 50), zoom 2
        Assert.Equal(new Vector2(camera.ScreenToWorldX(640), camera.ScreenToWorldY(360)),
                     camera.ScreenToWorld(game.Input.MousePosition));
        camera.CenterOn(new Vector2(7, -3));
        (float x, float y) = (camera.X, camera.Y);
        camera.CenterOn(7, -3);
        Assert.Equal((x, y), (camera.X, camera.Y));
        Assert.Equal(new Vector2(7, -3), camera.VisibleArea.Center);

        var rect = new Rect(10, 20, 30, 40);
        Assert.Equal((new Vector2(10, 20), new Vector2(30, 40), new Vector2(25, 40)), (rect.Position, rect.Size, rect.Center));
        Assert.Equal(rect, new Rect(rect.Position, rect.Size));
        Assert.True(rect.Contains(new Vector2(10, 20)));
        Assert.False(rect.Contains(new Vector2(40, 20)));
    }

    // The size comes from a PNG's header, read by the rules of the script host's
    // other reads of game files; anything else gives 0 x 0 and still draws as its path.
    [Fact]
    public void TextureKnowsThePngSizeAndNothingElse()
    {
        string directory = Directory.CreateTempSubdirectory().FullName;
        try
        {
            string Make(string name, byte[]? bytes = null)
            {
                string path = Path.Combine(directory, name);
                if (bytes != null)
                {
                    File.WriteAllBytes(path, bytes);
                }
                return path;
            }
            byte[] png = Png(3, 500);
            var cases = new (string Path, int Width, int Height)[]
            {
                (Make("a.png", png), 3, 500),
                (Make("long.png", png.Concat(new byte[100_000]).ToArray()), 3, 500),
                (Make("short.png", png[..23]), 0, 0),
                (Make("wide.png", Png(unchecked((int)0x80000000), 1)), 0, 0),
                (Make("empty.png", Png(0, 1)), 0, 0),
                (Make("jpeg.png", new byte[] { 0xff, 0xd8, 0xff }.Concat(png).ToArray()), 0, 0),
                (Make("missing.png"), 0, 0),
                (Directory.CreateDirectory(Make("folder.png")).FullName, 0, 0),
            };
            if (!OperatingSystem.IsWindows())
            {
                Harness.MakePipe(Make("pipe.png")); // would block a plain read for good
                cases = cases.Append((Make("pipe.png"), 0, 0)).ToArray();
            }
            foreach (var (path, width, height) in cases)
            {
                Texture texture = Texture.Load(path);
                Assert.Equal((path, width, height), (texture.Path, texture.Width, texture.Height));
                string asPath = texture;
                Assert.Same(path, asPath);
            }
        }
        finally
        {
            Directory.Delete(directory, true);
        }
        foreach (string bad in new[] { "", "a|b.png", "a\nb.png", "a\rb.png" })
        {
            Assert.Throws<ArgumentException>(() => Texture.Load(bad));
        }
        Assert.Throws<ArgumentNullException>(() => Texture.Load(null!));
    }

    // A PNG's first 24 bytes: the signature and the start of its IHDR chunk.
    private static byte[] Png(int width, int height)
    {
        byte[] bytes = { 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52, 0, 0, 0, 0, 0, 0, 0, 0 };
        BinaryPrimitives.WriteInt32BigEndian(bytes.AsSpan(16), width);
        BinaryPrimitives.WriteInt32BigEndian(bytes.AsSpan(20), height);
        return bytes;
    }

    // A game and its scene are both GameBase: the scene's members are the game's, and
    // the calls reach both through the base.
    [Fact]
    public void GameAndSceneShareOneBase()
    {
        var game = new SceneGame();
        var (runner, _) = Harness.Runner(game);
        runner.Frame("FRAME|0.25||0,0|"u8);
        GameBase scene = game.CurrentScene!;
        GameBase main = game;
        Assert.Same(main.Input, scene.Input);
        Assert.Same(main.Camera, scene.Camera);
        Assert.Same(main.Audio, scene.Audio);
        Assert.Same(main.Log, scene.Log);
        Assert.Same(main.Colliders, scene.Colliders);
        scene.ShowColliders = true;
        Assert.True(game.ShowColliders);
        Assert.Equal((0.25, 1L, 1f / 60f, "."), (scene.Time, scene.FrameCount, scene.FixedDeltaTime, scene.ProjectDirectory));
        scene.SwitchScene("Level");
        runner.Frame("FRAME|0.25||0,0|"u8);
        Assert.Equal("Level", game.CurrentScene!.Name);
        scene.Quit();
        Assert.True(game.QuitRequested);
    }
}
