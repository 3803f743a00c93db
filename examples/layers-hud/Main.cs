// Layers and a HUD: draw order by layer (higher over lower, whatever the call order), a
// world that scrolls with the camera and a HUD on canvas.Screen that stays put.
// Keys: Left/Right scroll the world.
using Marrowvane;

namespace LayersHud;

public sealed class Main : Game
{
    private float scroll = 120;
    private int score = 1234;

    public override void Update(float dt)
    {
        scroll += Input.Axis(Keys.Left, Keys.Right) * 240 * dt;
        Camera.X = scroll;
    }

    public override void Draw(Canvas canvas)
    {
        // Called front first: the layers, not the order of the calls, set what is on top.
        canvas.DrawRect(300, 150, 120, 120, Color.Yellow, layer: 2);
        canvas.DrawRect(260, 120, 120, 120, Color.Orange, layer: 1);
        canvas.DrawRect(220, 90, 120, 120, Color.Red, layer: 0);

        // The ground and some posts in the world: they move when the camera does.
        canvas.DrawRect(0, 300, 2000, 60, Color.Brown, layer: -1);
        for (int x = 0; x < 2000; x += 100)
        {
            canvas.DrawRect(x, 260, 10, 40, Color.DarkGray, layer: -1);
        }

        // The HUD: screen coordinates, on top of everything.
        Canvas hud = canvas.Screen;
        hud.DrawRect(0, 0, 640, 36, Color.Black.WithAlpha(180), layer: 10);
        hud.DrawText($"Score {score}", 12, 9, 18, Color.Yellow, layer: 11);
        hud.DrawText($"Camera x {Camera.X:0}", 628, 9, 18, Color.White, TextAlign.Right, layer: 11);
        hud.DrawRect(12, 330, 200 * 0.7f, 14, Color.Green, layer: 10);
        hud.DrawOutline(12, 330, 200, 14, Color.White);
    }
}
