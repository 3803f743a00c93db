namespace Marrowvane;

// The draws' lines for an engine that speaks version 1 only: RECT and SPRITE
// (with its flips), no layers, alpha, tint, source rectangle or rotation. A
// colour or tint with alpha below 128 draws nothing and one from 128 up is
// opaque; screen-space boxes are placed through the camera as it is when drawn.
internal sealed class Version1CanvasLines : CanvasLines
{
    private const int LeastVisibleAlpha = 128; // the alpha test instead of blending

    public Version1CanvasLines(Camera camera) : base(camera)
    {
    }

    public override void Rect(LineWriter output, Rect rect, Color color, int layer, bool screen)
    {
        if (color.A >= LeastVisibleAlpha)
        {
            output.Begin(Protocol.Rect);
            WriteBox(output, InWorld(rect, screen));
            WriteColor(output, color);
            output.EndLine();
        }
    }

    public override void Sprite(LineWriter output, in SpriteDraw sprite)
    {
        if ((sprite.Tint ?? Color.White).A >= LeastVisibleAlpha)
        {
            output.Begin(Protocol.Sprite);
            WriteBox(output, InWorld(sprite.Box, sprite.Screen));
            WriteColor(output, sprite.Fallback);
            output.Field(sprite.Texture);
            output.Field(sprite.FlipX);
            output.Field(sprite.FlipY);
            output.EndLine();
        }
    }
}
