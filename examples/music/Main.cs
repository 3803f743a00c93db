// Music with fades: Audio.PlayMusic streams one piece at a time, rising from silence over
// fadeIn seconds or taking over from the piece playing with a crossFade; StopMusic fades
// it out. The graph draws the loudness each piece was asked to have.
// Keys: 1 calm (2 s fade in), 2 lively (1 s crossfade), S stops (2 s fade out).
using System.Collections.Generic;
using Marrowvane;

namespace Music;

public sealed class Main : Game
{
    private const float Seconds = 10; // the width of the graph
    private readonly List<(float Time, string What, float Fade)> changes = new();

    public override void Start() => Calm();

    public override void Update(float dt)
    {
        if (Input.WasKeyPressed(Keys.D1))
        {
            Calm();
        }
        if (Input.WasKeyPressed(Keys.D2))
        {
            Audio.PlayMusic("music/lively.wav", loop: true, crossFade: 1f);
            changes.Add(((float)Time, "lively", 1f));
        }
        if (Input.WasKeyPressed(Keys.S))
        {
            Audio.StopMusic(fadeOut: 2f);
            changes.Add(((float)Time, "stop", 2f));
        }
    }

    private void Calm()
    {
        Audio.PlayMusic("music/calm.wav", loop: true, fadeIn: 2f);
        changes.Add(((float)Time, "calm", 2f));
    }

    public override void Draw(Canvas canvas)
    {
        Canvas screen = canvas.Screen;
        screen.DrawText("1 calm (fade in 2 s)   2 lively (crossfade 1 s)   S stop (fade out 2 s)", 20, 20, 14, Color.White);
        screen.DrawRect(20, 60, 600, 200, new Color(30, 36, 50));
        // Each piece's loudness over time: rising over its fade, falling when the next begins.
        for (int i = 0; i < changes.Count; i++)
        {
            (float start, string what, float fade) = changes[i];
            if (what == "stop")
            {
                continue;
            }
            float end = i + 1 < changes.Count ? changes[i + 1].Time : float.MaxValue;
            float fall = i + 1 < changes.Count ? changes[i + 1].Fade : 0;
            Color color = what == "calm" ? Color.Cyan : Color.Orange;
            for (float t = start; t < System.Math.Min(Time, end + fall) && t < Seconds; t += 0.05f)
            {
                float level = System.Math.Min(1, (t - start) / fade);
                if (t > end)
                {
                    level *= System.Math.Max(0, 1 - (t - end) / fall);
                }
                screen.DrawRect(20 + t / Seconds * 600, 250 - level * 180, 3, 3, color);
            }
            screen.DrawText(what, 22 + start / Seconds * 600, 264, 13, color);
        }
        screen.DrawRect(20 + (float)System.Math.Min(Time, Seconds) / Seconds * 600, 60, 1, 200, Color.White);
        screen.DrawText($"{Time:0.0} s", 20, 300, 16, Color.LightGray);
    }
}
