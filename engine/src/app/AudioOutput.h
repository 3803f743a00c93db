#pragma once

#include "audio/AudioCommand.h"
#include "audio/AudioPlayer.h"
#include "audio/WavWriter.h"
#include "platform/AudioSink.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace Marrowvane
{

// The run's sound from the game's commands to the speakers: the player
// mixes each frame's time step on the main thread, the sink takes it (the
// device, or the null sink in headless runs and without a device), and
// --record-audio writes it to a WAV file as well.
class AudioOutput
{
public:
    // Opens the sink and the recording. The null sink is said in one info
    // line. False, with one error line, when the recording cannot be created.
    bool Open(bool headless, const std::optional<std::filesystem::path>& recordPath);
    // Applies the frame's commands and passes dt seconds of the mix on.
    void RunFrame(std::span<const AudioCommand> commands, float dt);
    // Ends the recording; false, with one error line, when it could not be
    // written.
    bool Close();
    // Hot reload of sound files (SoundCache::ReloadChanged).
    void ReloadChangedSounds() { player.ReloadChangedSounds(); }

private:
    AudioPlayer player;
    std::unique_ptr<AudioSink> sink;
    WavWriter recording;
    std::filesystem::path recordingPath;
};

} // namespace Marrowvane
