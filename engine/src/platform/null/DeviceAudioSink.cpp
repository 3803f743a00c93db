// Null binding of the audio device: there is none.
//
// Binds to: nothing.
// Limitations: OpenDeviceAudioSink always fails, so the engine mixes into its
//   NullAudioSink at the frame clock (--record-audio still writes the sound).
// Needs: nothing.
#include "platform/AudioSink.h"

namespace Marrowvane
{

std::unique_ptr<AudioSink> OpenDeviceAudioSink(std::string& error)
{
    error = "the null platform binding plays no sound";
    return nullptr;
}

} // namespace Marrowvane
