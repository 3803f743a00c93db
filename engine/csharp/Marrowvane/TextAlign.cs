namespace Marrowvane;

/// <summary>How the lines of a text stand on the point it is drawn at.</summary>
public enum TextAlign
{
    /// <summary>Each line starts at the point.</summary>
    Left,
    /// <summary>Each line is centred on the point.</summary>
    Center,
    /// <summary>Each line ends at the point.</summary>
    Right,
}
