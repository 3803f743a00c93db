#pragma once

#include "audio/VoiceParams.h"

#include <cstdint>
#include <filesystem>

namespace Marrowvane
{

// What the game asked of the sound this frame, one command per line of the
// "audio" extension (and MUSIC_CROSSFADE of "crossfade", docs/protocol.md),
// the path resolved against the project directory.
struct AudioCommand
{
    enum class Kind : std::uint8_t
    {
        Play,      // handle, params, loop, path
        Set,       // handle, params
        Stop,      // handle
        PlayMusic, // loop, seconds (the fade in), crossFade, path
        StopMusic, // seconds (the fade out)
        Volumes,   // master, music, effects
    };

    Kind kind = Kind::Play;
    std::int32_t handle = 0;
    VoiceParams params;
    bool loop = false;
    float seconds = 0.0f;
    // PlayMusic: the seconds over which the music playing fades out while
    // the new one starts ("crossfade" extension); 0 is the short ramp.
    float crossFade = 0.0f;
    float master = 1.0f;
    float music = 1.0f;
    float effects = 1.0f;
    std::filesystem::path path;
};

} // namespace Marrowvane
