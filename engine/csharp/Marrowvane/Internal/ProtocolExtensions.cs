using System;

namespace Marrowvane;

// The extensions of protocol version 2 that this script host speaks; see
// docs/protocol.md. None is version 1 throughout.
[Flags]
internal enum ProtocolExtensions
{
    None = 0,
    Input = 1,
    Gamepad = 2,
    Draw = 4,
    Quit = 8,
    Audio = 16,
    Text = 32,
    Reload = 64,
    Errors = 128,
    Fonts = 256,
    Crossfade = 512,
}
