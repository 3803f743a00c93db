/*
 * Carries the game's sound from its commands to a sink and, optionally, to a WAV file. Open must
 * come first: it always sets a sink, the device one or a null one, so that RunFrame can always
 * submit to it. RunFrame applies commands in order, then mixes exactly dt seconds once. Close
 * drops the sink before finishing the recording.
 */
#include "app/AudioOutput.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "platform/NullAudioSink.h"

#include <string>
#include <system_error>

namespace Marrowvane
{

bool AudioOutput::Open(bool headless, const std::optional<std::filesystem::path>& recordPath)
{
    std::string error;
    if (!headless)
    {
        // Only a run with a display tries the device; on failure the sink stays empty and error
        // holds the reason.
        sink = OpenDeviceAudioSink(error);
    }
    // Headless, or the device failed: the null sink keeps RunFrame's Submit call valid.
    if (!sink)
    {
        sink = std::make_unique<NullAudioSink>();
        LogInfo(headless ? "Audio: headless run; sound is mixed but not played."
                         : "Audio: no audio device (" + error + "); sound is mixed but not played.");
    }
    if (recordPath)
    {
        // Kept so Close can name the file in its error line.
        recordingPath = *recordPath;
        std::error_code ignored;
        if (recordPath->has_parent_path())
        {
            // A failure here is ignored: the recording's Open below fails instead and reports it.
            std::filesystem::create_directories(recordPath->parent_path(), ignored);
        }
        if (!recording.Open(*recordPath))
        {
            LogError("Could not create the audio recording: " + PathToUtf8(*recordPath));
            return false;
        }
    }
    return true;
}

void AudioOutput::RunFrame(std::span<const AudioCommand> commands, float dt)
{
    for (const AudioCommand& command : commands)
    {
        player.Apply(command);
    }
    const std::span<const std::int16_t> samples = player.MixFrame(dt);
    sink->Submit(samples);
    recording.Write(samples);
}

bool AudioOutput::Close()
{
    sink.reset();
    // Without --record-audio the recording was never opened, so there is nothing to finish and
    // Close succeeds.
    if (recording.IsOpen() && !recording.Finish())
    {
        LogError("Could not write the audio recording: " + PathToUtf8(recordingPath) +
                 " (is the disk full?); the file that was there is kept.");
        return false;
    }
    return true;
}

} // namespace Marrowvane
