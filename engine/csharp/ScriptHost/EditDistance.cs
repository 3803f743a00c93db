using System;

namespace Marrowvane.ScriptHost;

// Levenshtein distance, ignoring letter case: how many letters to insert,
// delete or change to turn one name into another.
internal static class EditDistance
{
    public static int Between(string a, string b)
    {
        var previous = new int[b.Length + 1];
        var current = new int[b.Length + 1];
        for (int j = 0; j <= b.Length; ++j)
        {
            previous[j] = j;
        }
        for (int i = 1; i <= a.Length; ++i)
        {
            current[0] = i;
            for (int j = 1; j <= b.Length; ++j)
            {
                int change = char.ToLowerInvariant(a[i - 1]) == char.ToLowerInvariant(b[j - 1]) ? 0 : 1;
                current[j] = Math.Min(Math.Min(current[j - 1] + 1, previous[j] + 1), previous[j - 1] + change);
            }
            (previous, current) = (current, previous);
        }
        return previous[b.Length];
    }
}
