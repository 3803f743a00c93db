// Example: one sentence on the one thing this example shows.
// Keys: Left/Right move the square. (Say "no keys" when there are none.)
// A copy of examples/_template: rename the folder, the .csproj, the namespace and
// project.json's "name", "mainClass" and "mainAssembly"; see docs/examples.md.
using Marrowvane;

namespace Example;

public sealed class Main : Game
{
    private float x = 300;

    public override void Update(float dt)
    {
        x += Input.Axis(Keys.Left, Keys.Right) * 200 * dt;
    }

    public override void Draw(Canvas canvas)
    {
        canvas.DrawRect(x, 160, 40, 40, Color.Yellow);
        canvas.Screen.DrawText("Left/Right: move", 10, 10, 16, Color.White);
    }
}
