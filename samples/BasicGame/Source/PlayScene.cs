using System;
using System.Collections.Generic;
using Marrowvane;

namespace BasicGame;

// The level: walk around, pick up every coin, and the game moves on to "Cleared".
// The coins spin (frames of a sprite sheet); a collected one rises and fades out.
public sealed class PlayScene : Scene
{
    private const int FirstCoinId = 100;
    private const string CoinSheet = "assets/coin_spin.png";
    private const string CoinSound = "sounds/coin.wav";
    private const int SpinFrames = 8, FrameSize = 16; // the sheet: eight 16 x 16 frames in a row
    private const float SpinFramesPerSecond = 10f;
    private const float PopSeconds = 0.6f;
    private static readonly Color FloorLight = new(44, 48, 60);
    private static readonly Color WallEdge = new(24, 26, 34);
    private static readonly Color WallFace = new(92, 84, 120);

    private readonly Level level = new();
    private readonly List<Rect?> coins = new(); // null once collected, so ids stay put
    private readonly List<(Rect Box, double Since)> pops = new(); // collected coins, fading out
    private Player player = null!;
    private int collected;

    public int CoinCount => coins.Count;

    public override void Enter()
    {
        player = new Player(level.PlayerStart);
        coins.Clear();
        pops.Clear();
        foreach (Rect spot in level.CoinSpots)
        {
            coins.Add(new Rect(spot.X + 8, spot.Y + 8, 32, 32));
        }
        collected = 0;
        FollowPlayer(snap: true, dt: 0);
    }

    public override void Update(float dt)
    {
        player.Move(Input, dt, level.Walls);
        FollowPlayer(snap: false, dt);

        Colliders.Add(Player.ColliderId, player.Box);
        for (int i = 0; i < coins.Count; i++)
        {
            if (coins[i] is Rect coin)
            {
                Colliders.Add(FirstCoinId + i, coin);
            }
        }
        for (int i = 0; i < level.Walls.Count; i++)
        {
            Colliders.Add(1000 + i, level.Walls[i]);
        }
    }

    public override void OnCollisionBegin(int id, int otherId)
    {
        int coin = otherId - FirstCoinId;
        if (id != Player.ColliderId || coin < 0 || coin >= coins.Count || coins[coin] == null)
        {
            return;
        }
        pops.Add((coins[coin]!.Value, Time));
        coins[coin] = null;
        collected++;
        // Each coin a little higher than the one before, heard from where it lay.
        float pan = Math.Clamp((pops[^1].Box.X - Camera.X) / Camera.ViewWidth * 2f - 1f, -1f, 1f);
        Audio.Play(CoinSound, volume: 0.8f, pan: pan, pitch: 1f + 0.06f * (collected - 1));
        Log.Info($"Coin! {collected} of {coins.Count}");
        if (collected == coins.Count)
        {
            Game.SwitchScene("Cleared");
        }
    }

    public override void Draw(Canvas canvas)
    {
        DrawFloor(canvas);
        foreach (Rect wall in level.Walls)
        {
            canvas.DrawRect(wall, WallEdge);
            canvas.DrawRect(wall.X + 3, wall.Y + 3, wall.Width - 6, wall.Height - 6, WallFace);
        }
        DrawCoins(canvas);
        player.Draw(canvas);
        ScoreBar.Draw(canvas, collected, coins.Count, Input.WindowWidth);
    }

    private void DrawCoins(Canvas canvas)
    {
        float bob = MathF.Sin((float)Time * 4f) * 3f;
        for (int i = 0; i < coins.Count; i++)
        {
            if (coins[i] is Rect box)
            {
                // Each coin a little ahead of the one before, so they do not spin in step.
                int frame = (int)(Time * SpinFramesPerSecond + i) % SpinFrames;
                canvas.DrawSprite(CoinSheet, box.Offset(0, bob), fallback: Color.Yellow,
                                  source: new Rect(frame * FrameSize, 0, FrameSize, FrameSize));
            }
        }
        pops.RemoveAll(pop => Time - pop.Since > PopSeconds);
        foreach (var (box, since) in pops)
        {
            float age = (float)(Time - since) / PopSeconds; // 0 to 1
            canvas.DrawSprite(CoinSheet, box.Offset(0, -40 * age), fallback: Color.Yellow,
                              tint: Color.White.WithAlpha((int)(255 * (1 - age))),
                              source: new Rect(0, 0, FrameSize, FrameSize));
        }
    }

    // A checkerboard, only where the camera looks: the light squares are drawn,
    // the dark ones are the project's background colour showing through.
    private void DrawFloor(Canvas canvas)
    {
        Rect view = Camera.VisibleArea;
        int firstColumn = Math.Max(0, (int)(view.X / Level.TileSize));
        int firstRow = Math.Max(0, (int)(view.Y / Level.TileSize));
        int lastColumn = Math.Min((int)(level.Bounds.Width / Level.TileSize) - 1, (int)(view.Right / Level.TileSize));
        int lastRow = Math.Min((int)(level.Bounds.Height / Level.TileSize) - 1, (int)(view.Bottom / Level.TileSize));
        for (int row = firstRow; row <= lastRow; row++)
        {
            for (int column = firstColumn + (firstColumn + row) % 2; column <= lastColumn; column += 2)
            {
                canvas.DrawRect(column * Level.TileSize, row * Level.TileSize, Level.TileSize, Level.TileSize, FloorLight);
            }
        }
    }

    // Eases the camera towards the player and keeps it inside the level.
    private void FollowPlayer(bool snap, float dt)
    {
        float fromX = Camera.X, fromY = Camera.Y;
        Camera.CenterOn(player.Box.CenterX, player.Box.CenterY);
        Camera.ClampTo(level.Bounds);
        if (!snap)
        {
            float follow = 1f - MathF.Exp(-8f * dt);
            Camera.X = fromX + (Camera.X - fromX) * follow;
            Camera.Y = fromY + (Camera.Y - fromY) * follow;
        }
    }
}
