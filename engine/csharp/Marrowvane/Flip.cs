using System;

namespace Marrowvane;

/// <summary>How a sprite is mirrored within its box, before its rotation; combine with |.</summary>
[Flags]
public enum Flip
{
    /// <summary>The image as it is.</summary>
    None = 0,

    /// <summary>Mirrored left to right (what flipX: true does).</summary>
    Horizontal = 1,

    /// <summary>Mirrored top to bottom (what flipY: true does).</summary>
    Vertical = 2,
}
