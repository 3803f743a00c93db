using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text.Json;

namespace Marrowvane.ScriptHost;

// The keys of project.json as engine/schema/project.schema.json describes them.
// The schema is built into this assembly, so editors and this check read one file.
internal sealed class ProjectSchema
{
    public const string ResourceName = "project.schema.json";

    private ProjectSchema(IReadOnlyList<ProjectKeyRule> rules, IReadOnlyList<(string Key, string OtherKey, double Value)> conditions)
    {
        Rules = rules;
        Conditions = conditions;
    }

    // In the schema's order, which is the order "nearest key" ties are broken in.
    public IReadOnlyList<ProjectKeyRule> Rules { get; }

    // Keys the engine reads only while another key has one value, from the
    // schema's "dependentSchemas": { key: { "properties": { otherKey: { "const": value } } } }.
    public IReadOnlyList<(string Key, string OtherKey, double Value)> Conditions { get; }

    public static ProjectSchema Load()
    {
        using Stream stream = typeof(ProjectSchema).Assembly.GetManifestResourceStream(ResourceName)!;
        using JsonDocument schema = JsonDocument.Parse(stream);
        JsonElement root = schema.RootElement;
        List<ProjectKeyRule> rules = root.GetProperty("properties").EnumerateObject().Select(ProjectKeyRule.From).ToList();
        var conditions = new List<(string, string, double)>();
        if (root.TryGetProperty("dependentSchemas", out JsonElement dependents))
        {
            foreach (JsonProperty dependent in dependents.EnumerateObject())
            {
                foreach (JsonProperty other in dependent.Value.GetProperty("properties").EnumerateObject())
                {
                    conditions.Add((dependent.Name, other.Name, other.Value.GetProperty("const").GetDouble()));
                }
            }
        }
        return new ProjectSchema(rules, conditions);
    }

    public ProjectKeyRule? Find(string name) => Rules.FirstOrDefault(rule => rule.Name == name);
}
