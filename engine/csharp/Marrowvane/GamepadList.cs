using System;
using System.Collections;
using System.Collections.Generic;

namespace Marrowvane;

/// <summary>
/// The connected gamepads, in the order they were connected. For a single-player game
/// <see cref="First"/> is all it needs. Engines that do not report gamepads show none.
/// </summary>
public sealed class GamepadList : IReadOnlyList<Gamepad>
{
    private readonly List<Gamepad> connected = new();
    private readonly List<Gamepad> disconnectedThisFrame = new();
    private float stickDeadZone = 0.2f;
    private float triggerDeadZone = 0.1f;

    internal GamepadList()
    {
        None = new Gamepad(this, -1, string.Empty);
    }

    /// <summary>How many pads are connected.</summary>
    public int Count => connected.Count;

    /// <summary>The connected pad at this position, in the order they were connected.</summary>
    public Gamepad this[int index] => connected[index];

    /// <summary>
    /// The pad connected first of those still connected; when none is, a stand-in that
    /// is not connected, holds no button and rests its sticks, so that a game can read
    /// it without checking.
    /// </summary>
    public Gamepad First => connected.Count > 0 ? connected[0] : None;

    /// <summary>
    /// The stick dead zone, as a part of the stick's full travel (0 to below 1; 0.2 unless
    /// set): a stick nearer its centre than this reads (0, 0). Applies to every pad.
    /// </summary>
    /// <exception cref="ArgumentOutOfRangeException">The value is not from 0 to below 1.</exception>
    public float StickDeadZone
    {
        get => stickDeadZone;
        set => stickDeadZone = CheckDeadZone(value);
    }

    /// <summary>The trigger dead zone (0 to below 1; 0.1 unless set): a trigger pulled less reads 0.</summary>
    /// <exception cref="ArgumentOutOfRangeException">The value is not from 0 to below 1.</exception>
    public float TriggerDeadZone
    {
        get => triggerDeadZone;
        set => triggerDeadZone = CheckDeadZone(value);
    }

    private Gamepad None { get; }

    /// <summary>Walks the connected pads.</summary>
    public List<Gamepad>.Enumerator GetEnumerator() => connected.GetEnumerator();

    IEnumerator<Gamepad> IEnumerable<Gamepad>.GetEnumerator() => connected.GetEnumerator();

    IEnumerator IEnumerable.GetEnumerator() => connected.GetEnumerator();

    private static float CheckDeadZone(float value, [System.Runtime.CompilerServices.CallerMemberName] string name = "") =>
        value >= 0f && value < 1f ? value : throw new ArgumentOutOfRangeException(name, value, "A dead zone runs from 0 to below 1.");

    // The pad with this id among the connected ones, or null.
    internal Gamepad? Find(int id)
    {
        foreach (Gamepad pad in connected)
        {
            if (pad.Id == id)
            {
                return pad;
            }
        }
        return null;
    }

    // A second PAD_ADDED for a connected id changes nothing.
    internal bool Add(int id, string name)
    {
        if (id < 0 || Find(id) != null)
        {
            return false;
        }
        connected.Add(new Gamepad(this, id, name));
        return true;
    }

    internal bool Remove(int id)
    {
        Gamepad? pad = Find(id);
        if (pad == null)
        {
            return false;
        }
        pad.Disconnect();
        connected.Remove(pad);
        disconnectedThisFrame.Add(pad); // its releases still end with this frame
        return true;
    }

    internal void BeginFrame()
    {
        foreach (Gamepad pad in connected)
        {
            pad.BeginFrame();
        }
        foreach (Gamepad pad in disconnectedThisFrame)
        {
            pad.BeginFrame();
        }
        disconnectedThisFrame.Clear();
    }
}
