using System;
using System.Linq;

namespace Marrowvane.Tests;

// The game's Audio calls as lines: those of the "audio" extension when the engine
// agreed to it, nothing but one warning when it did not.
public class AudioTests
{
    private sealed class AudioGame(Action<Game> update) : Game
    {
        public override void Start() => update(this);
    }

    [Fact]
    public void EveryCallIsOneLineWithAudio()
    {
        var game = new AudioGame(g =>
        {
            SoundHandle coin = g.Audio.Play("sounds/coin.wav", 0.5f, -0.25f, 2f);
            SoundHandle hum = g.Audio.Play("sounds/hum.wav", loop: true);
            coin.Volume = 0.25f;
            hum.Stop();
            g.Audio.PlayMusic("music/theme.ogg", loop: false, fadeIn: 1.5f);
            g.Audio.StopMusic(2f);
            g.Audio.EffectsVolume = 0.5f;
        });
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Audio);
        runner.Start();
        Assert.Equal(new[]
        {
            "SOUND_PLAY|1|0.5|-0.25|2|0|sounds/coin.wav",
            "SOUND_PLAY|2|1|0|1|1|sounds/hum.wav",
            "SOUND_SET|1|0.25|-0.25|2",
            "SOUND_STOP|2",
            "MUSIC_PLAY|0|1.5|music/theme.ogg",
            "MUSIC_STOP|2",
            "VOLUME|1|1|0.5",
        }, take());
    }

    [Fact]
    public void WithoutAudioNothingIsSentAndOneWarningIsGiven()
    {
        var game = new AudioGame(g =>
        {
            SoundHandle coin = g.Audio.Play("sounds/coin.wav");
            coin.Pitch = 2f;
            coin.Stop();
            g.Audio.PlayMusic("music/theme.ogg");
            g.Audio.MasterVolume = 0.5f;
        });
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Draw | ProtocolExtensions.Quit);
        runner.Start();
        Assert.Equal(new[] { "LOG|Warn|Sound was asked for, but this engine does not play sound." }, take());
        Assert.Equal(0.5f, game.Audio.MasterVolume);
    }

    // A crossfade is MUSIC_CROSSFADE when the engine agreed to "crossfade" (the new
    // music rising over the crossfade's seconds unless fadeIn says otherwise); without
    // it, or with no crossfade asked, PlayMusic writes MUSIC_PLAY exactly as before,
    // and a crossfade asked of such an engine gives one warning.
    [Fact]
    public void ACrossfadeIsALineOfItsOwnOnlyWhenAgreed()
    {
        void Calls(Game g)
        {
            g.Audio.PlayMusic("a.ogg");
            g.Audio.PlayMusic("b.ogg", crossFade: 2f);
            g.Audio.PlayMusic("c.ogg", loop: false, fadeIn: 0.5f, crossFade: 1.25f);
            g.Audio.PlayMusic("d.ogg", true, 0.25f);
        }
        var (agreed, takeAgreed) = Harness.Runner(new AudioGame(Calls),
            agreed: ProtocolExtensions.Audio | ProtocolExtensions.Crossfade);
        agreed.Start();
        Assert.Equal(new[]
        {
            "MUSIC_PLAY|1|0|a.ogg",
            "MUSIC_CROSSFADE|1|2|2|b.ogg",
            "MUSIC_CROSSFADE|0|0.5|1.25|c.ogg",
            "MUSIC_PLAY|1|0.25|d.ogg",
        }, takeAgreed());

        var (audioOnly, takeAudioOnly) = Harness.Runner(new AudioGame(Calls), agreed: ProtocolExtensions.Audio);
        audioOnly.Start();
        Assert.Equal(new[]
        {
            "MUSIC_PLAY|1|0|a.ogg",
            "LOG|Warn|Music crossfades need an engine that speaks \"crossfade\"; the music switches at once.",
            "MUSIC_PLAY|1|2|b.ogg",
            "MUSIC_PLAY|0|0.5|c.ogg",
            "MUSIC_PLAY|1|0.25|d.ogg",
        }, takeAudioOnly());
    }

    [Fact]
    public void VolumesSetBeforeTheStartAreSentWithIt()
    {
        var game = new AudioGame(_ => { });
        game.Audio.MusicVolume = 0.25f;
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Audio);
        runner.Start();
        Assert.Equal(new[] { "VOLUME|1|0.25|1" }, take());
    }

    [Theory]
    [InlineData("")]
    [InlineData("a|b.wav")]
    [InlineData("a\nb.wav")]
    public void APathThatCannotBeALineEndIsRefused(string path)
    {
        var game = new AudioGame(_ => { });
        Harness.Runner(game, agreed: ProtocolExtensions.Audio).Runner.Start();
        Assert.Throws<ArgumentException>(() => game.Audio.Play(path));
        Assert.Throws<ArgumentException>(() => game.Audio.PlayMusic(path));
    }

    [Fact]
    public void SoundBeforeTheStartIsRefused()
    {
        var game = new AudioGame(_ => { });
        Assert.Throws<InvalidOperationException>(() => game.Audio.Play("a.wav"));
    }
}
