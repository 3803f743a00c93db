using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;

namespace Marrowvane.ScriptHost;

// What still holds the old code after a hot reload, as far as the running game
// shows it: a path of fields from the game to an object of an old class or a
// delegate to old code (the first found, breadth first, among at most
// MaxObjects objects). Outside the game's objects nothing can be named; the
// likely holders are then said instead.
internal static class OldCodeHolder
{
    public const int MaxObjects = 100_000;

    public static string Describe(Game game, IEnumerable<Assembly> oldCode)
    {
        var old = new HashSet<Assembly>(oldCode);
        var seen = new HashSet<object>(ReferenceEqualityComparer.Instance) { game };
        var queue = new Queue<(object Value, string Path)>();
        queue.Enqueue((game, game.GetType().Name));
        while (queue.Count > 0 && seen.Count < MaxObjects)
        {
            var (value, path) = queue.Dequeue();
            if (IsOld(value, old))
            {
                return $"{path} still refers to it";
            }
            foreach (var (child, name) in Children(value))
            {
                if (child != null && !child.GetType().IsPrimitive && child is not string && seen.Add(child))
                {
                    queue.Enqueue((child, path + name));
                }
            }
        }
        return "nothing of the running game refers to it, so something outside it does: a thread, timer or task " +
               "the old code started, or a handler it gave to .NET (an event such as AppDomain.ProcessExit)";
    }

    private static bool IsOld(object value, HashSet<Assembly> old)
    {
        if (value is Delegate @delegate)
        {
            return @delegate.GetInvocationList().Any(d => IsOldType(d.Method.DeclaringType, old) ||
                                                          (d.Target != null && IsOldType(d.Target.GetType(), old)));
        }
        return IsOldType(value.GetType(), old);
    }

    private static bool IsOldType(Type? type, HashSet<Assembly> old) =>
        type != null && (old.Contains(type.Assembly) || (type.HasElementType && IsOldType(type.GetElementType(), old)) ||
                         (type.IsGenericType && type.GetGenericArguments().Any(t => IsOldType(t, old))));

    private static IEnumerable<(object? Child, string Name)> Children(object value)
    {
        if (value is Array array)
        {
            if (array.Rank == 1 && !array.GetType().GetElementType()!.IsPrimitive)
            {
                for (int i = 0; i < array.Length; i++)
                {
                    yield return (array.GetValue(i), $"[{i}]");
                }
            }
            yield break;
        }
        if (value is Delegate)
        {
            yield break;
        }
        for (Type? type = value.GetType(); type != null && type != typeof(object); type = type.BaseType)
        {
            foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
            {
                if (!field.FieldType.IsPointer && !field.FieldType.IsByRefLike)
                {
                    yield return (field.GetValue(value), "." + Name(field));
                }
            }
        }
    }

    // An auto-property's hidden field by the property's name.
    private static string Name(FieldInfo field) =>
        field.Name.StartsWith('<') && field.Name.Contains(">k__BackingField", StringComparison.Ordinal)
            ? field.Name[1..field.Name.IndexOf('>')]
            : field.Name;
}
