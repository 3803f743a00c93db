using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace Marrowvane.ScriptHost;

// Carries a game's state from its old code to its new code at a hot reload.
//
// The rules (docs/hot-reload.md says them to game authors):
// - Instance fields are matched by the class that declares them and their name
//   (an auto-property's hidden field by the property's name), and taken over when
//   their type is still the same (types of the game compared by their full names).
//   Fields that are new, or whose type changed, keep the value the new code's
//   constructor and initialisers gave them. Static fields start afresh.
// - Values of the framework and the game API (numbers, strings, Rect, Color, Camera,
//   a StringBuilder, ...) are taken over as they are: the same object.
// - An object of a class or struct of the game is made again from its new class
//   (with its parameterless constructor, public or not, so that new fields get their
//   initial values; without one, uninitialised) and its fields are carried the same
//   way, to any depth up to MaxDepth. An object reached twice becomes one new object,
//   so shared references and cycles stay as they were. Enums keep their numbers.
// - Arrays, lists, dictionaries, sets and other collections with an Add method are
//   made again holding the carried elements (also when they are typed by a base class
//   or interface, such as a List<Scene>); so are framework generics of game types
//   (a tuple, a KeyValuePair).
// - Delegates and events that point to the old code (a collection holding one too:
//   carried, it would keep the old code loaded), objects whose class is gone from
//   the new code and any value that cannot be carried leave their field at its initial
//   value; Dropped lists them.
internal sealed class StateCopier
{
    public const int MaxDepth = 100;

    private readonly HashSet<Assembly> oldAssemblies;
    private readonly Dictionary<string, Assembly> newAssemblies;
    private readonly Dictionary<object, object> copies = new(ReferenceEqualityComparer.Instance);
    private readonly Dictionary<Type, Type?> mapped = new();
    private readonly List<string> dropped = new();

    public StateCopier(IEnumerable<Assembly> oldCode, IEnumerable<Assembly> newCode)
    {
        oldAssemblies = new HashSet<Assembly>(oldCode);
        newAssemblies = new Dictionary<string, Assembly>(StringComparer.Ordinal);
        foreach (Assembly assembly in newCode)
        {
            newAssemblies.TryAdd(assembly.GetName().Name ?? string.Empty, assembly);
        }
    }

    // The fields that could not be carried over, as "Class.field".
    public IReadOnlyList<string> Dropped => dropped;

    // Carries old's state into fresh, a game the new code made; its scenes too.
    public void CopyGame(Game old, Game fresh)
    {
        copies[old] = fresh;
        CopyFields(old, fresh, 0);
    }

    private void CopyFields(object source, object target, int depth)
    {
        Dictionary<string, FieldInfo> sourceFields = Fields(source.GetType()).ToDictionary(Key, StringComparer.Ordinal);
        foreach (FieldInfo field in Fields(target.GetType()))
        {
            if (!sourceFields.TryGetValue(Key(field), out FieldInfo? old))
            {
                continue; // a new field: its initial value
            }
            if (old.FieldType.ToString() != field.FieldType.ToString())
            {
                continue; // its type changed: its initial value
            }
            if (TryCarry(old.GetValue(source), depth + 1, out object? value) &&
                (value == null ? !field.FieldType.IsValueType || Nullable.GetUnderlyingType(field.FieldType) != null : field.FieldType.IsInstanceOfType(value)))
            {
                field.SetValue(target, value);
            }
            else
            {
                dropped.Add($"{field.DeclaringType?.Name}.{field.Name}");
            }
        }
    }

    private bool TryCarry(object? value, int depth, out object? result)
    {
        result = value;
        if (value == null)
        {
            return true;
        }
        if (copies.TryGetValue(value, out object? copy))
        {
            result = copy;
            return true;
        }
        if (depth > MaxDepth)
        {
            return false;
        }
        Type type = value.GetType();
        if (value is Delegate @delegate)
        {
            return @delegate.GetInvocationList().All(d => !IsOld(d.Method.DeclaringType) && (d.Target == null || !IsOld(d.Target.GetType())));
        }
        bool old = IsOld(type);
        if (!old && !MayHoldGameObjects(type))
        {
            return true; // the framework's or the game API's: the same object
        }
        Type? target = old ? Map(type) : type;
        if (target == null)
        {
            return false;
        }
        try
        {
            result = Carry(value, type, target, depth);
            return result != null;
        }
        catch (Exception exception) when (exception is not OutOfMemoryException)
        {
            return false;
        }
    }

    private object? Carry(object value, Type type, Type target, int depth)
    {
        if (type.IsEnum)
        {
            return Enum.ToObject(target, Convert.ChangeType(value, Enum.GetUnderlyingType(type)));
        }
        if (value is Array array)
        {
            if (array.Rank != 1)
            {
                return null;
            }
            Array made = Array.CreateInstance(target.GetElementType()!, array.Length);
            copies[value] = made;
            for (int i = 0; i < array.Length; i++)
            {
                if (!TryCarry(array.GetValue(i), depth + 1, out object? element))
                {
                    return null;
                }
                made.SetValue(element, i);
            }
            return made;
        }
        if (value is IEnumerable items && IsFramework(type) && type.IsGenericType)
        {
            return CarryCollection(value, items, target, depth);
        }
        object fresh = Create(target);
        if (!type.IsValueType)
        {
            copies[value] = fresh;
        }
        CopyFields(value, fresh, depth);
        return fresh;
    }

    // A framework collection made again: a dictionary by its entries, anything else
    // by its Add (or a queue's Enqueue) in the order it lists its elements.
    private object? CarryCollection(object value, IEnumerable items, Type target, int depth)
    {
        object made = Activator.CreateInstance(target)!;
        copies[value] = made;
        if (value is IDictionary dictionary && made is IDictionary madeDictionary)
        {
            foreach (DictionaryEntry entry in dictionary)
            {
                if (!TryCarry(entry.Key, depth + 1, out object? key) || key == null || !TryCarry(entry.Value, depth + 1, out object? item))
                {
                    return null;
                }
                madeDictionary.Add(key, item);
            }
            return made;
        }
        if (value is Stack || (target.IsGenericType && target.GetGenericTypeDefinition() == typeof(Stack<>)))
        {
            return null; // its order would turn over
        }
        Type element = target.GetGenericArguments()[0];
        MethodInfo? add = target.GetMethod("Add", new[] { element }) ?? target.GetMethod("Enqueue", new[] { element });
        if (add == null)
        {
            return null;
        }
        foreach (object? item in items)
        {
            if (!TryCarry(item, depth + 1, out object? carried))
            {
                return null;
            }
            add.Invoke(made, new[] { carried });
        }
        return made;
    }

    private static object Create(Type type)
    {
        if (type.IsValueType)
        {
            return Activator.CreateInstance(type)!;
        }
        ConstructorInfo? constructor = type.GetConstructor(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic, Type.EmptyTypes);
        return constructor != null ? constructor.Invoke(null) : RuntimeHelpers.GetUninitializedObject(type);
    }

    // The new code's type for a type of the old code; null when it is gone.
    private Type? Map(Type type)
    {
        if (mapped.TryGetValue(type, out Type? known))
        {
            return known;
        }
        Type? result;
        if (type.IsArray)
        {
            result = type.GetArrayRank() == 1 ? Map(type.GetElementType()!)?.MakeArrayType() : null;
        }
        else if (type.IsGenericType)
        {
            Type definition = type.GetGenericTypeDefinition();
            Type? newDefinition = IsOld(definition) ? MapNamed(definition) : definition;
            Type?[] arguments = type.GetGenericArguments().Select(Map).ToArray();
            result = newDefinition == null || arguments.Any(a => a == null) ? null : newDefinition.MakeGenericType(arguments!);
        }
        else
        {
            result = oldAssemblies.Contains(type.Assembly) ? MapNamed(type) : type;
        }
        mapped[type] = result;
        return result;
    }

    private Type? MapNamed(Type type) =>
        newAssemblies.TryGetValue(type.Assembly.GetName().Name ?? string.Empty, out Assembly? assembly) && type.FullName != null
            ? assembly.GetType(type.FullName, throwOnError: false)
            : null;

    // Whether the type is, or is made of, a type of the old code.
    private bool IsOld(Type? type)
    {
        if (type == null)
        {
            return false;
        }
        if (type.HasElementType)
        {
            return IsOld(type.GetElementType());
        }
        if (oldAssemblies.Contains(type.Assembly))
        {
            return true;
        }
        return type.IsGenericType && type.GetGenericArguments().Any(IsOld);
    }

    // An array or framework collection whose elements may be objects of the game
    // although its own type says nothing of it (object, a base class, an interface).
    private static bool MayHoldGameObjects(Type type)
    {
        if (type.IsArray)
        {
            return MayBeGameObject(type.GetElementType()!);
        }
        return type.IsGenericType && IsFramework(type) && typeof(IEnumerable).IsAssignableFrom(type) &&
               type.GetGenericArguments().Any(MayBeGameObject);
    }

    // A delegate may point to the game's code, whatever its type.
    private static bool MayBeGameObject(Type type) =>
        !type.IsValueType && type != typeof(string) && (!type.IsSealed || type.IsInterface || typeof(Delegate).IsAssignableFrom(type));

    private static bool IsFramework(Type type) => type.Assembly == typeof(object).Assembly ||
        (type.Assembly.GetName().Name ?? string.Empty).StartsWith("System.", StringComparison.Ordinal);

    private static string Key(FieldInfo field) => $"{field.DeclaringType}::{field.Name}";

    // The instance fields of the type and all its base classes.
    private static IEnumerable<FieldInfo> Fields(Type? type)
    {
        for (; type != null && type != typeof(object); type = type.BaseType)
        {
            foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
            {
                yield return field;
            }
        }
    }
}
