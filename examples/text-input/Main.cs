// Text input: a name field. Input.Text gives what the keyboard layout typed this
// frame (accents and all); Backspace deletes once when pressed and again each time
// the system repeats it (WasKeyRepeated), as text fields do.
// Keys: type a name, Backspace deletes, Enter greets.
using Marrowvane;

namespace TextInput;

public sealed class Main : Game
{
    private const int MaxLength = 20;
    private string name = string.Empty;
    private string greeting = string.Empty;

    public override void Update(float dt)
    {
        foreach (char c in Input.Text)
        {
            if (name.Length < MaxLength)
            {
                name += c;
            }
        }
        if ((Input.WasKeyPressed(Keys.Backspace) || Input.WasKeyRepeated(Keys.Backspace)) && name.Length > 0)
        {
            name = name[..^1];
        }
        if (Input.WasKeyPressed(Keys.Enter) && name.Length > 0)
        {
            greeting = $"Hello, {name}!";
        }
    }

    public override void Draw(Canvas canvas)
    {
        Canvas screen = canvas.Screen;
        screen.DrawText("Your name:", 120, 110, 20, Color.LightGray);
        screen.DrawRect(120, 140, 400, 40, new Color(20, 24, 34));
        screen.DrawOutline(120, 140, 400, 40, Color.Cyan);
        screen.DrawText(name, 130, 148, 22, Color.White);

        // A caret after the text that blinks twice a second.
        float caret = 130 + screen.MeasureText(name, 22).X + 2;
        if ((int)(Time * 2) % 2 == 0)
        {
            screen.DrawRect(caret, 146, 2, 28, Color.White);
        }
        screen.DrawText($"{name.Length}/{MaxLength}   Backspace deletes, Enter greets", 120, 190, 14, Color.Gray);
        screen.DrawText(greeting, 320, 240, 28, Color.Yellow, TextAlign.Center);
    }
}
