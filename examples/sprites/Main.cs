// Sprites and sheets: a PNG drawn over a box (scaled up, pixel art stays sharp with
// "pixelPerfect"), mirrored with flipX, tinted and faded, and a sprite sheet animated
// by drawing one frame of it at a time with source. A missing image draws its fallback.
// Keys: Left/Right walk the animated blob (it faces where it goes).
using Marrowvane;

namespace Sprites;

public sealed class Main : Game
{
    private const string Blob = "assets/blob.png", Sheet = "assets/blob_sheet.png";
    private const int FrameSize = 16, SheetFrames = 4;
    private float x = 420;
    private bool facingLeft;

    public override void Update(float dt)
    {
        int move = Input.Axis(Keys.Left, Keys.Right);
        x += move * 150 * dt;
        if (move != 0)
        {
            facingLeft = move < 0;
        }
    }

    public override void Draw(Canvas canvas)
    {
        // The whole image at 1, 2 and 4 times its size.
        canvas.DrawSprite(Blob, 20, 60, 16, 16);
        canvas.DrawSprite(Blob, 50, 44, 32, 32);
        canvas.DrawSprite(Blob, 100, 12, 64, 64);

        // Mirrored, tinted red, half faded.
        canvas.DrawSprite(Blob, 190, 12, 64, 64, flipX: true);
        canvas.DrawSprite(Blob, 270, 12, 64, 64, tint: Color.Red);
        canvas.DrawSprite(Blob, 350, 12, 64, 64, tint: Color.White.WithAlpha(110));

        // The sheet as it is, and each of its frames cut out with source.
        canvas.DrawSprite(Sheet, 20, 130, 256, 64);
        for (int i = 0; i < SheetFrames; i++)
        {
            canvas.DrawSprite(Sheet, 20 + i * 80, 230, 64, 64, source: new Rect(i * FrameSize, 0, FrameSize, FrameSize));
        }

        // Animated: the frame chosen by the time, 8 frames a second.
        int frame = (int)(Time * 8) % SheetFrames;
        canvas.DrawSprite(Sheet, x, 196, 96, 96, flipX: facingLeft,
                          source: new Rect(frame * FrameSize, 0, FrameSize, FrameSize));

        // An image that does not exist: its fallback colour, and one warning.
        canvas.DrawSprite("assets/missing.png", 440, 12, 64, 64, fallback: Color.Purple);

        Canvas screen = canvas.Screen;
        screen.DrawText("1x 2x 4x, flipX, tint, alpha, missing", 20, 84, 14, Color.LightGray);
        screen.DrawText("The sheet, and its four frames cut out with source:", 20, 204, 14, Color.LightGray);
        screen.DrawText($"Animated: frame {frame}\nLeft/Right: walk", 420, 300, 14, Color.LightGray);
    }
}
