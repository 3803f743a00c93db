using Marrowvane;

namespace MyGame;

// A square that walks with the arrow keys and turns red when it reaches the coin.
public sealed class Main : Game
{
    private Rect player = new(100, 100, 32, 32);
    private readonly Rect coin = new(400, 300, 24, 24);
    private bool touched;

    public override void Start() => Log.Info("Arrow keys move, Space says where you are.");

    public override void Update(float dt)
    {
        float step = 200 * dt; // world units per second
        player = player.Offset(Input.Axis(Keys.Left, Keys.Right) * step,
                               Input.Axis(Keys.Up, Keys.Down) * step);
        if (Input.WasKeyPressed(Keys.Space))
            Log.Info($"Player at {player.X:0}, {player.Y:0}");
        Colliders.Add(1, player);
        Colliders.Add(2, coin);
    }

    public override void OnCollisionBegin(int id, int otherId)
    {
        if (id == 1 && otherId == 2)
        {
            touched = true;
            Log.Info("Coin!");
        }
    }

    public override void Draw(Canvas canvas)
    {
        canvas.DrawRect(coin, Color.Yellow);
        canvas.DrawRect(player, touched ? Color.Red : Color.Blue);
    }
}
