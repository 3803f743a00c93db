using System.Numerics;

namespace Marrowvane;

// One Canvas.DrawSprite as the game called it (its arguments checked), for the
// line encoder of the agreed protocol: given or not, as the overloads leave them.
internal readonly record struct SpriteDraw(string Texture, Rect Box, bool FlipX, bool FlipY, Color Fallback, Color? Tint,
                                           Rect? Source, float Rotation, Vector2? Pivot, int Layer, bool Screen);
