// Scenes: a title screen and a level as two Scene classes added to the game; only the
// current scene gets Update and Draw, Enter runs each time a scene becomes current.
// Keys: Enter starts the level, Escape goes back to the title, Left/Right move.
using Marrowvane;

namespace Scenes;

public sealed class Main : Game
{
    public override void Start()
    {
        AddScene("Title", new Title());
        AddScene("Level", new Level()); // the first scene added is where the game starts
    }
}

public sealed class Title : Scene
{
    public override void Update(float dt)
    {
        if (Input.WasKeyPressed(Keys.Enter))
        {
            SwitchScene("Level");
        }
    }

    public override void Draw(Canvas canvas)
    {
        canvas.Screen.DrawText("THE TITLE SCENE", 320, 140, 32, Color.Yellow, TextAlign.Center);
        canvas.Screen.DrawText("Enter: play", 320, 190, 18, Color.White, TextAlign.Center);
    }
}

public sealed class Level : Scene
{
    private float x;
    private int entered;

    public override void Enter()
    {
        x = 300;
        entered++;
    }

    public override void Update(float dt)
    {
        x += Input.Axis(Keys.Left, Keys.Right) * 250 * dt;
        if (Input.WasKeyPressed(Keys.Escape))
        {
            SwitchScene("Title");
        }
    }

    public override void Draw(Canvas canvas)
    {
        canvas.DrawRect(0, 280, 640, 80, Color.Green);
        canvas.DrawRect(x, 240, 40, 40, Color.Blue);
        canvas.Screen.DrawText($"THE LEVEL SCENE (entered {entered} time(s))", 10, 10, 18, Color.White);
        canvas.Screen.DrawText("Left/Right: move   Escape: back to the title", 10, 34, 14, Color.Gray);
    }
}
