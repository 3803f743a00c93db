using System.Collections.Generic;
using System.Numerics;
using Marrowvane;

namespace BasicGame;

// Walks with the arrow keys, WASD, or the first gamepad's left stick or d-pad,
// and cannot pass through walls. The texture faces right; it is mirrored while
// the player faces left.
public sealed class Player
{
    public const int ColliderId = 1;
    private const float Speed = 280f; // world units per second

    public Rect Box { get; private set; }
    public bool FacingLeft { get; private set; }

    public Player(Rect startTile)
    {
        // The collider is narrower than the 48 x 48 sprite: the drawing has margins.
        Box = new Rect(startTile.X + 9, startTile.Y + 6, 30, 42);
    }

    public void Move(Input input, float dt, List<Rect> walls)
    {
        Gamepad pad = input.Gamepads.First;
        var direction = new Vector2(
            input.Axis(Keys.Left, Keys.Right) + input.Axis(Keys.A, Keys.D) + Axis(pad, GamepadButton.DPadLeft, GamepadButton.DPadRight),
            input.Axis(Keys.Up, Keys.Down) + input.Axis(Keys.W, Keys.S) + Axis(pad, GamepadButton.DPadUp, GamepadButton.DPadDown));
        if (direction != Vector2.Zero)
        {
            direction = Vector2.Normalize(direction); // diagonals are no faster
        }
        else
        {
            direction = pad.LeftStick; // already 0 to 1 past the dead zone: a light push walks slowly
        }
        float dx = direction.X, dy = direction.Y;
        if (dx != 0)
        {
            FacingLeft = dx < 0;
        }
        // One axis at a time, so the player slides along a wall instead of sticking.
        Box = Slide(Box.Offset(dx * Speed * dt, 0), walls, horizontal: true, dx);
        Box = Slide(Box.Offset(0, dy * Speed * dt), walls, horizontal: false, dy);
    }

    public void Draw(Canvas canvas)
    {
        var sprite = new Rect(Box.X - 9, Box.Y - 6, 48, 48);
        canvas.DrawSprite("assets/player.png", sprite, flipX: FacingLeft);
    }

    private static int Axis(Gamepad pad, GamepadButton negative, GamepadButton positive) =>
        (pad.IsButtonDown(positive) ? 1 : 0) - (pad.IsButtonDown(negative) ? 1 : 0);

    // Pushes the box back out of every wall it ran into along one axis.
    private static Rect Slide(Rect box, List<Rect> walls, bool horizontal, float direction)
    {
        foreach (Rect wall in walls)
        {
            if (!box.Overlaps(wall))
            {
                continue;
            }
            if (horizontal)
            {
                box = box with { X = direction > 0 ? wall.X - box.Width : wall.Right };
            }
            else
            {
                box = box with { Y = direction > 0 ? wall.Y - box.Height : wall.Bottom };
            }
        }
        return box;
    }
}
