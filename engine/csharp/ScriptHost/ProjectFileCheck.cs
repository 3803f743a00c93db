using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Text;
using System.Text.Json;
using System.Text.RegularExpressions;

namespace Marrowvane.ScriptHost;

// Checks project.json strictly, as the engine's own reading does not: the
// engine looks each key up in the text on its own and silently skips what it
// cannot read (engine/src/app/ProjectConfig.cpp). One warning per problem, each
// "project.json:line:column: ...": not valid JSON, an unknown key (with the
// nearest known one), a key given twice, a value of the wrong type or out of
// range, and a value the engine reads otherwise than JSON does, or ignores.
internal static class ProjectFileCheck
{
    public const string FileName = "project.json";

    // The longest prefix of a number that the engine's reading takes.
    private static readonly Regex EngineInteger = new("^[0-9]+", RegexOptions.CultureInvariant);
    private static readonly Regex EngineNumber = new(@"^-?[0-9]+(\.[0-9]+)?", RegexOptions.CultureInvariant);

    private sealed record Entry(string Name, int Line, int Column, JsonTokenType Kind, string Raw, bool Escaped);

    // Nothing when the file cannot be read: the engine has said so already.
    public static IReadOnlyList<string> CheckDirectory(string projectDirectory, ProjectSchema schema)
    {
        byte[]? json = GameFile.Read(Path.Combine(projectDirectory, FileName), GameFile.MaxTextFileBytes, out _);
        return json == null ? Array.Empty<string>() : Check(json, schema);
    }

    public static IReadOnlyList<string> Check(ReadOnlySpan<byte> json, ProjectSchema schema)
    {
        json = json.StartsWith(Encoding.UTF8.Preamble) ? json[Encoding.UTF8.Preamble.Length..] : json;
        List<Entry>? entries;
        try
        {
            entries = ReadTopLevel(json);
        }
        catch (JsonException exception)
        {
            return new[] { $"{FileName}:{exception.LineNumber + 1}:{exception.BytePositionInLine + 1}: not valid JSON: {Reason(exception)}" };
        }
        if (entries == null)
        {
            return new[] { $"{FileName}:1:1: the top level must be an object: {{ \"key\": value, ... }}" };
        }
        var warnings = new List<string>();
        foreach (Entry entry in entries)
        {
            if (Problem(entry, entries, schema) is string problem)
            {
                warnings.Add($"{FileName}:{entry.Line}:{entry.Column}: {problem}");
            }
        }
        foreach ((string key, string otherKey, double value) in schema.Conditions)
        {
            Entry? dependent = entries.FirstOrDefault(entry => entry.Name == key);
            if (dependent != null && ValueOrDefault(entries, schema, otherKey) != value)
            {
                warnings.Add($"{FileName}:{dependent.Line}:{dependent.Column}: \"{key}\" is ignored unless \"{otherKey}\" is {Format(value)}");
            }
        }
        return warnings;
    }

    // The top-level keys in order, or null when the top level is not an object.
    // Reads to the end either way, so that any fault in the text throws.
    private static List<Entry>? ReadTopLevel(ReadOnlySpan<byte> json)
    {
        var reader = new Utf8JsonReader(json);
        reader.Read();
        if (reader.TokenType != JsonTokenType.StartObject)
        {
            reader.Skip();
            while (reader.Read())
            {
            }
            return null;
        }
        var entries = new List<Entry>();
        while (reader.Read() && reader.TokenType == JsonTokenType.PropertyName)
        {
            string name = reader.GetString()!;
            (int line, int column) = Position(json, (int)reader.TokenStartIndex);
            reader.Read();
            bool isScalar = reader.TokenType is JsonTokenType.String or JsonTokenType.Number;
            string raw = isScalar ? Encoding.UTF8.GetString(reader.ValueSpan) : string.Empty;
            entries.Add(new Entry(name, line, column, reader.TokenType, raw, isScalar && reader.ValueIsEscaped));
            reader.Skip();
        }
        while (reader.Read())
        {
        }
        return entries;
    }

    private static string? Problem(Entry entry, List<Entry> entries, ProjectSchema schema)
    {
        ProjectKeyRule? rule = schema.Find(entry.Name);
        if (rule == null)
        {
            string nearest = schema.Rules.MinBy(known => EditDistance.Between(entry.Name, known.Name))!.Name;
            return $"unknown key \"{entry.Name}\"; the nearest known key is \"{nearest}\"";
        }
        Entry first = entries.First(other => other.Name == entry.Name);
        if (first != entry)
        {
            return $"\"{entry.Name}\" is given twice; the engine reads the first one, at line {first.Line}";
        }
        return rule.Type switch
        {
            "string" => StringProblem(entry, rule),
            "boolean" => entry.Kind is JsonTokenType.True or JsonTokenType.False ? null : WrongType(entry, rule, "true or false"),
            "integer" => NumberProblem(entry, rule, "an integer", EngineInteger),
            // The engine checks "scriptHost" itself and starts no script host with a wrong one.
            "array" => null,
            _ => NumberProblem(entry, rule, "a number", EngineNumber),
        };
    }

    private static string? StringProblem(Entry entry, ProjectKeyRule rule)
    {
        if (entry.Kind != JsonTokenType.String)
        {
            return WrongType(entry, rule, "a string");
        }
        if (entry.Escaped)
        {
            // The engine takes the text between the quotes as it stands, up to the next quote.
            return $"\"{entry.Name}\" holds a backslash escape, which the engine does not decode";
        }
        if (rule.Pattern != null && !Regex.IsMatch(entry.Raw, rule.Pattern, RegexOptions.CultureInvariant))
        {
            return $"\"{entry.Name}\" must match {rule.Pattern}; the engine ignores \"{entry.Raw}\"{AndUses(rule)}";
        }
        return null;
    }

    private static string? NumberProblem(Entry entry, ProjectKeyRule rule, string type, Regex engineForm)
    {
        if (entry.Kind != JsonTokenType.Number)
        {
            return WrongType(entry, rule, type);
        }
        double value = double.Parse(entry.Raw, NumberStyles.Float, CultureInfo.InvariantCulture);
        if (rule.Type == "integer" && Math.Floor(value) != value)
        {
            return $"\"{entry.Name}\" must be a whole number, not {entry.Raw}";
        }
        if (value < rule.Minimum)
        {
            return $"\"{entry.Name}\" must be {Format(rule.Minimum.Value)} or more, not {entry.Raw}";
        }
        if (value > rule.Maximum)
        {
            return $"\"{entry.Name}\" must be {Format(rule.Maximum.Value)} or less, not {entry.Raw}";
        }
        if (value <= rule.ExclusiveMinimum)
        {
            return $"\"{entry.Name}\" must be more than {Format(rule.ExclusiveMinimum.Value)}, not {entry.Raw}";
        }
        string read = engineForm.Match(entry.Raw).Value;
        if (read.Length == 0)
        {
            return $"\"{entry.Name}\" is written {entry.Raw}, which the engine ignores{AndUses(rule)}";
        }
        if (double.Parse(read, NumberStyles.Float, CultureInfo.InvariantCulture) != value)
        {
            return $"\"{entry.Name}\" is written {entry.Raw}, which the engine reads as {read}";
        }
        return null;
    }

    private static string WrongType(Entry entry, ProjectKeyRule rule, string type) =>
        $"\"{entry.Name}\" must be {type}, not {KindName(entry.Kind)}; the engine ignores it{AndUses(rule)}";

    private static string AndUses(ProjectKeyRule rule) => rule.Default != null ? $" and uses {rule.Default}" : string.Empty;

    private static string KindName(JsonTokenType kind) => kind switch
    {
        JsonTokenType.String => "a string",
        JsonTokenType.Number => "a number",
        JsonTokenType.True => "true",
        JsonTokenType.False => "false",
        JsonTokenType.StartObject => "an object",
        JsonTokenType.StartArray => "an array",
        _ => "null",
    };

    // A number key's value as the engine sees it: the first one given, or the
    // schema's default when there is none.
    private static double? ValueOrDefault(List<Entry> entries, ProjectSchema schema, string key)
    {
        Entry? entry = entries.FirstOrDefault(other => other.Name == key);
        string? raw = entry == null ? schema.Find(key)?.Default : entry.Kind == JsonTokenType.Number ? entry.Raw : null;
        return raw != null ? double.Parse(raw, NumberStyles.Float, CultureInfo.InvariantCulture) : null;
    }

    private static string Format(double value) => value.ToString(CultureInfo.InvariantCulture);

    // The parser's message without its own "LineNumber: ... | BytePositionInLine: ..." tail.
    private static string Reason(JsonException exception)
    {
        string message = exception.Message;
        int tail = message.IndexOf(" LineNumber:", StringComparison.Ordinal);
        return tail >= 0 ? message[..tail] : message;
    }

    // One-based line and column (in bytes) of a position in the text.
    private static (int Line, int Column) Position(ReadOnlySpan<byte> json, int index)
    {
        ReadOnlySpan<byte> before = json[..index];
        int lineStart = before.LastIndexOf((byte)'\n') + 1;
        return (before.Count((byte)'\n') + 1, index - lineStart + 1);
    }
}
