namespace Marrowvane;

/// <summary>
/// A sound effect started by <see cref="Audio.Play"/>: change it or stop it while it
/// plays (the engine moves to a new volume, pan or pitch over 5 ms, so that a change
/// does not click). Once the sound has ended (or was stopped) these do nothing.
/// </summary>
public sealed class SoundHandle
{
    private readonly Audio audio;
    private float volume;
    private float pan;
    private float pitch;

    internal SoundHandle(Audio audio, int id, float volume, float pan, float pitch)
    {
        this.audio = audio;
        Id = id;
        this.volume = volume;
        this.pan = pan;
        this.pitch = pitch;
    }

    // The number the engine knows the sound by; unique within a run.
    internal int Id { get; }

    /// <summary>The gain: 1 as recorded, 0 silent, up to 4.</summary>
    public float Volume
    {
        get => volume;
        set { volume = value; audio.Send(this, stop: false); }
    }

    /// <summary>-1 left only, 0 both sides as recorded, 1 right only.</summary>
    public float Pan
    {
        get => pan;
        set { pan = value; audio.Send(this, stop: false); }
    }

    /// <summary>The playback speed: 2 an octave up, 0.5 an octave down; 1/16 to 16.</summary>
    public float Pitch
    {
        get => pitch;
        set { pitch = value; audio.Send(this, stop: false); }
    }

    /// <summary>Stops the sound: it fades out within 5 ms, so that it does not click.</summary>
    public void Stop() => audio.Send(this, stop: true);
}
