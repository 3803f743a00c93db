/*
 * Carries out the game's audio commands on the mixer and produces each frame's block of 16-bit
 * samples. Apply sends each command kind to the matching mixer call, taking sound effects from the
 * sounds cache and opening each music file as a new stream. MixFrame turns a frame's dt into a
 * whole number of mix frames and carries the fraction to the next call, so the total sample count
 * follows the total time.
 */
#include "audio/AudioPlayer.h"

#include "audio/AudioFormat.h"
#include "core/FileSystem.h"
#include "core/Log.h"

#include <algorithm>
#include <cmath>

namespace Marrowvane
{

void AudioPlayer::Apply(const AudioCommand& command)
{
    switch (command.kind)
    {
    case AudioCommand::Kind::Play:
        mixer.Play(command.handle, sounds.Get(command.path), command.params, command.loop);
        break;
    case AudioCommand::Kind::Set: mixer.Set(command.handle, command.params); break;
    case AudioCommand::Kind::Stop: mixer.Stop(command.handle); break;
    case AudioCommand::Kind::PlayMusic:
    {
        // The file is opened anew for each PlayMusic. If it cannot be opened, the music that is
        // playing is still stopped, over the crossfade time, so the game does not keep the old
        // track.
        SoundStreamResult opened = OpenSoundFile(command.path);
        if (!opened.stream)
        {
            LogWarn("Music cannot be played (" + opened.error + "): " + PathToUtf8(command.path));
            mixer.StopMusic(command.crossFade);
            break;
        }
        // The MusicStream takes ownership of the opened stream; seconds is its fade-in, and
        // crossFade is how long the old music fades out.
        mixer.PlayMusic(std::make_unique<MusicStream>(std::move(opened.stream), PathToUtf8(command.path),
                                                      command.loop, command.seconds),
                        command.crossFade);
        break;
    }
    case AudioCommand::Kind::StopMusic: mixer.StopMusic(command.seconds); break;
    case AudioCommand::Kind::Volumes: mixer.SetVolumes(command.master, command.music, command.effects); break;
    }
}

std::span<const std::int16_t> AudioPlayer::MixFrame(float dt)
{
    // A non-finite dt mixes nothing, and a long one is capped at kMaxFrameSeconds.
    const double seconds =
        std::isfinite(dt) ? std::clamp(static_cast<double>(dt), 0.0, kMaxFrameSeconds) : 0.0;
    // At 48000 frames a second, dt = 1/60 gives 800 frames. With dt = 0.0001, the first call has
    // 4.8, mixes 4 and carries 0.8; the next has 5.6, mixes 5 and carries 0.6.
    carried += seconds * kMixRate;
    const double frames = std::floor(carried);
    carried -= frames;
    // Two interleaved samples per frame. The returned span points into output, so it stays valid
    // only until the next call resizes it.
    output.resize(static_cast<std::size_t>(frames) * kMixChannels);
    mixer.Mix(output);
    return output;
}

} // namespace Marrowvane
