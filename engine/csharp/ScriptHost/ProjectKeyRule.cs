using System.Text.Json;

namespace Marrowvane.ScriptHost;

// What project.schema.json says about one key of project.json: its JSON type
// ("string", "integer", "number", "boolean" or "array"), its bounds, the pattern a
// string must match, and the default the engine uses (raw JSON, or null).
internal sealed record ProjectKeyRule(
    string Name,
    string Type,
    double? Minimum,
    double? Maximum,
    double? ExclusiveMinimum,
    string? Pattern,
    string? Default)
{
    public static ProjectKeyRule From(JsonProperty property)
    {
        JsonElement rule = property.Value;
        return new ProjectKeyRule(
            property.Name,
            rule.GetProperty("type").GetString()!,
            Number(rule, "minimum"),
            Number(rule, "maximum"),
            Number(rule, "exclusiveMinimum"),
            rule.TryGetProperty("pattern", out JsonElement pattern) ? pattern.GetString() : null,
            rule.TryGetProperty("default", out JsonElement value) ? value.GetRawText() : null);
    }

    private static double? Number(JsonElement rule, string name) =>
        rule.TryGetProperty(name, out JsonElement value) ? value.GetDouble() : null;
}
