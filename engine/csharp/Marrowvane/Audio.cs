using System;

namespace Marrowvane;

/// <summary>
/// Sound effects and music, mixed by the engine at 48 kHz stereo. Paths are relative to
/// the project directory, like textures; WAV (8, 16, 24-bit integer or 32-bit float),
/// Ogg Vorbis and MP3 files play. A sound effect is loaded once, on its first play, and kept; the
/// music is streamed from its file. A file that cannot be played gives one warning on the
/// engine's console and silence. Call from the game's own thread, from Start on.
/// </summary>
/// <remarks>
/// An engine that does not speak the "audio" extension plays no sound: every call does
/// nothing, and the first one gives one warning.
/// </remarks>
public sealed class Audio
{
    private LineWriter? writer;
    private Logger? log;
    private int ownerThread;
    private int nextHandle = 1;
    private bool warnedSilent;
    private bool warnedNoCrossfade;
    private float masterVolume = 1f;
    private float musicVolume = 1f;
    private float effectsVolume = 1f;

    internal Audio()
    {
    }

    // Whether the engine takes the audio lines ("audio").
    internal bool Extended { get; set; }

    // Whether the engine takes MUSIC_CROSSFADE ("crossfade").
    internal bool Crossfades { get; set; }

    /// <summary>The gain of everything heard: 1 as mixed, 0 silent, up to 4.</summary>
    public float MasterVolume
    {
        get => masterVolume;
        set { masterVolume = value; SendVolumes(); }
    }

    /// <summary>The gain of the music, under <see cref="MasterVolume"/>.</summary>
    public float MusicVolume
    {
        get => musicVolume;
        set { musicVolume = value; SendVolumes(); }
    }

    /// <summary>The gain of every sound effect, under <see cref="MasterVolume"/>.</summary>
    public float EffectsVolume
    {
        get => effectsVolume;
        set { effectsVolume = value; SendVolumes(); }
    }

    /// <summary>
    /// Plays a sound effect; many may play at once. Returns its handle, to change or stop it
    /// while it plays (a handle whose sound has ended does nothing).
    /// </summary>
    /// <param name="path">The sound file, relative to the project directory, e.g. "sounds/coin.wav".</param>
    /// <param name="volume">The gain: 1 as recorded, 0 silent, up to 4.</param>
    /// <param name="pan">-1 left only, 0 both sides as recorded, 1 right only.</param>
    /// <param name="pitch">The playback speed: 2 an octave up (and twice as fast), 0.5 an octave down; 1/16 to 16.</param>
    /// <param name="loop">Plays again from the start until stopped.</param>
    /// <exception cref="ArgumentException">The path is empty or holds '|' or a line break.</exception>
    public SoundHandle Play(string path, float volume = 1f, float pan = 0f, float pitch = 1f, bool loop = false)
    {
        CheckPath(path);
        var handle = new SoundHandle(this, nextHandle++, volume, pan, pitch);
        if (Output() is LineWriter output)
        {
            output.Begin(Protocol.SoundPlay);
            output.Field(handle.Id);
            output.Field(volume);
            output.Field(pan);
            output.Field(pitch);
            output.Field(loop ? 1 : 0);
            output.Field(path.AsSpan());
            output.EndLine();
        }
        return handle;
    }

    /// <summary>
    /// Plays music streamed from a file, in place of any music playing (which fades out
    /// within 5 ms, or over <paramref name="crossFade"/> seconds).
    /// </summary>
    /// <param name="path">The music file, relative to the project directory, e.g. "music/theme.ogg".</param>
    /// <param name="loop">Starts again from the beginning at the end.</param>
    /// <param name="fadeIn">Seconds to rise from silence; 0 starts at full volume (or, with a
    /// crossfade, rises over the crossfade's seconds).</param>
    /// <param name="crossFade">Seconds over which the music playing fades out while this one
    /// plays: a crossfade. 0 switches at once. An engine that does not speak "crossfade"
    /// switches at once (one warning).</param>
    /// <exception cref="ArgumentException">The path is empty or holds '|' or a line break.</exception>
    public void PlayMusic(string path, bool loop = true, float fadeIn = 0f, float crossFade = 0f)
    {
        CheckPath(path);
        if (Output() is not LineWriter output)
        {
            return;
        }
        float rise = crossFade > 0f && fadeIn == 0f ? crossFade : fadeIn;
        if (crossFade > 0f && Crossfades)
        {
            output.Begin(Protocol.MusicCrossfade);
            output.Field(loop ? 1 : 0);
            output.Field(rise);
            output.Field(crossFade);
            output.Field(path.AsSpan());
            output.EndLine();
            return;
        }
        if (crossFade > 0f && !warnedNoCrossfade)
        {
            warnedNoCrossfade = true;
            log?.Warn("Music crossfades need an engine that speaks \"crossfade\"; the music switches at once.");
        }
        output.Begin(Protocol.MusicPlay);
        output.Field(loop ? 1 : 0);
        output.Field(rise);
        output.Field(path.AsSpan());
        output.EndLine();
    }

    /// <summary>
    /// The same as the overload with <c>crossFade: 0</c>; kept so that games built against
    /// the earlier three-parameter method still run.
    /// </summary>
    [System.ComponentModel.EditorBrowsable(System.ComponentModel.EditorBrowsableState.Never)]
    public void PlayMusic(string path, bool loop, float fadeIn) => PlayMusic(path, loop, fadeIn, 0f);

    /// <summary>Stops the music, fading it out over <paramref name="fadeOut"/> seconds (0: within 5 ms).</summary>
    public void StopMusic(float fadeOut = 0f)
    {
        if (Output() is LineWriter output)
        {
            output.Begin(Protocol.MusicStop);
            output.Field(fadeOut);
            output.EndLine();
        }
    }

    internal void Attach(LineWriter lineWriter, Logger logger)
    {
        writer = lineWriter;
        log = logger;
        ownerThread = Environment.CurrentManagedThreadId;
    }

    internal void Send(SoundHandle handle, bool stop)
    {
        if (Output() is not LineWriter output)
        {
            return;
        }
        output.Begin(stop ? Protocol.SoundStop : Protocol.SoundSet);
        output.Field(handle.Id);
        if (!stop)
        {
            output.Field(handle.Volume);
            output.Field(handle.Pan);
            output.Field(handle.Pitch);
        }
        output.EndLine();
    }

    private void SendVolumes()
    {
        if (writer == null)
        {
            return; // before Start: sent once the game starts (SendStartVolumes)
        }
        if (Output() is LineWriter output)
        {
            output.Begin(Protocol.Volume);
            output.Field(masterVolume);
            output.Field(musicVolume);
            output.Field(effectsVolume);
            output.EndLine();
        }
    }

    // Volumes set before the game started, sent when it starts.
    internal void SendStartVolumes()
    {
        if (masterVolume != 1f || musicVolume != 1f || effectsVolume != 1f)
        {
            SendVolumes();
        }
    }

    private static void CheckPath(string path)
    {
        ArgumentNullException.ThrowIfNull(path);
        if (path.Length == 0 || path.AsSpan().IndexOfAny("|\r\n") >= 0)
        {
            throw new ArgumentException($"Sound path '{path}' must not be empty or contain '|' or line breaks.", nameof(path));
        }
    }

    // The writer when the engine plays sound; null (with one warning) when it does not.
    private LineWriter? Output()
    {
        if (writer == null)
        {
            throw new InvalidOperationException("Sound works once the game has started (from Start on).");
        }
        if (Environment.CurrentManagedThreadId != ownerThread)
        {
            throw new InvalidOperationException("Play sound from the game's own thread only.");
        }
        if (Extended)
        {
            return writer;
        }
        if (!warnedSilent)
        {
            warnedSilent = true;
            log?.Warn("Sound was asked for, but this engine does not play sound.");
        }
        return null;
    }
}
