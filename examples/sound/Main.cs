// Sound effects with live volume, pan and pitch: Audio.Play returns a SoundHandle whose
// Volume, Pan and Pitch change while the sound plays (smoothly, without a click), and
// Stop ends it. A one-shot chime plays over it with the same settings.
// Keys: Up/Down volume, Left/Right pan, Z/X pitch, Space a chime, S stops or starts the hum.
using Marrowvane;

namespace SoundEffects;

public sealed class Main : Game
{
    private SoundHandle? hum;
    private float volume = 0.5f, pan, pitch = 1;
    private int chimes;

    public override void Start()
    {
        hum = Audio.Play("sounds/hum.wav", volume, pan, pitch, loop: true);
    }

    public override void Update(float dt)
    {
        volume = System.Math.Clamp(volume + Input.Axis(Keys.Down, Keys.Up) * dt, 0, 1);
        pan = System.Math.Clamp(pan + Input.Axis(Keys.Left, Keys.Right) * dt, -1, 1);
        pitch = System.Math.Clamp(pitch + Input.Axis(Keys.Z, Keys.X) * dt, 0.25f, 4);
        if (hum != null && (hum.Volume != volume || hum.Pan != pan || hum.Pitch != pitch))
        {
            hum.Volume = volume; // each change goes to the engine at once
            hum.Pan = pan;
            hum.Pitch = pitch;
        }
        if (Input.WasKeyPressed(Keys.Space))
        {
            Audio.Play("sounds/chime.wav", volume, pan, pitch);
            chimes++;
        }
        if (Input.WasKeyPressed(Keys.S))
        {
            hum?.Stop();
            hum = hum == null ? Audio.Play("sounds/hum.wav", volume, pan, pitch, loop: true) : null;
        }
    }

    public override void Draw(Canvas canvas)
    {
        Canvas screen = canvas.Screen;
        screen.DrawText(hum != null ? "The hum plays (S stops it)" : "The hum is stopped (S starts it)", 20, 20, 18, Color.White);
        Bar(screen, "Volume (Up/Down)", 70, volume, 0, 1, Color.Green);
        Bar(screen, "Pan (Left/Right)", 140, pan, -1, 1, Color.Cyan);
        Bar(screen, "Pitch (Z/X)", 210, pitch, 0.25f, 4, Color.Orange);
        screen.DrawText($"Chimes played (Space): {chimes}", 20, 290, 16, Color.Yellow);
    }

    // A labelled slider: the value's place between min and max.
    private static void Bar(Canvas screen, string label, float y, float value, float min, float max, Color color)
    {
        screen.DrawText($"{label}: {value:0.00}", 20, y, 16, Color.LightGray);
        screen.DrawRect(20, y + 24, 600, 12, Color.DarkGray);
        screen.DrawRect(20 + (value - min) / (max - min) * 592, y + 20, 8, 20, color);
    }
}
