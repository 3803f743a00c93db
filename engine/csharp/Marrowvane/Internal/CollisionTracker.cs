using System.Collections.Generic;

namespace Marrowvane;

// Turns each frame's colliders into collision events: Began holds every pair that
// overlaps now and did not in the previous call, Ended every pair that overlapped
// then and does not now (also when a box was not added again), each reported once
// from each side. Began follows the list order (i, then j > i), Ended the order in
// which the previous call found its pairs. Boxes with the same id are never paired.
// Only the previous call's overlapping pairs are remembered.
internal sealed class CollisionTracker
{
    private HashSet<long> previousPairs = new();
    private HashSet<long> currentPairs = new();
    private List<(int Id, int OtherId)> previousOrder = new();
    private List<(int Id, int OtherId)> currentOrder = new();

    // Both lists are reused by the next call.
    public List<(int Id, int OtherId)> Began { get; } = new();

    public List<(int Id, int OtherId)> Ended { get; } = new();

    public void Update(IReadOnlyList<Collider> colliders)
    {
        Began.Clear();
        Ended.Clear();
        currentPairs.Clear();
        currentOrder.Clear();
        int count = colliders.Count;
        for (int i = 0; i < count; i++)
        {
            Collider a = colliders[i];
            for (int j = i + 1; j < count; j++)
            {
                Collider b = colliders[j];
                if (a.Id == b.Id || !a.Box.Overlaps(b.Box))
                {
                    continue;
                }
                long key = PairKey(a.Id, b.Id);
                if (currentPairs.Add(key))
                {
                    currentOrder.Add((a.Id, b.Id));
                }
                if (!previousPairs.Contains(key))
                {
                    AddBothSides(Began, a.Id, b.Id);
                }
            }
        }
        foreach (var (id, otherId) in previousOrder)
        {
            if (!currentPairs.Contains(PairKey(id, otherId)))
            {
                AddBothSides(Ended, id, otherId);
            }
        }
        (previousPairs, currentPairs) = (currentPairs, previousPairs);
        (previousOrder, currentOrder) = (currentOrder, previousOrder);
    }

    private static void AddBothSides(List<(int Id, int OtherId)> events, int id, int otherId)
    {
        events.Add((id, otherId));
        events.Add((otherId, id));
    }

    // The smaller id in the high half, so the key ignores the order of the pair.
    private static long PairKey(int first, int second)
    {
        int low = first < second ? first : second;
        int high = first < second ? second : first;
        return ((long)low << 32) | (uint)high;
    }
}
