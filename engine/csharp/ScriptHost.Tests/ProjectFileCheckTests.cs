using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using System.Text.Json.Nodes;
using Json.Schema;
using Marrowvane.ScriptHost;

namespace Marrowvane.Tests;

// project.schema.json and the script host's check of project.json against it.
public class ProjectFileCheckTests
{
    private static readonly ProjectSchema Schema = ProjectSchema.Load();

    private static string SchemaPath => Path.Combine(Harness.SourceDirectory, "engine/schema/project.schema.json");

    private static IReadOnlyList<string> Check(string json) => ProjectFileCheck.Check(Encoding.UTF8.GetBytes(json), Schema);

    private static bool SchemaAccepts(string json) =>
        JsonSchema.FromFile(SchemaPath).Evaluate(JsonNode.Parse(json)).IsValid;

    // Every project.json in the repository, the template's included. Links
    // are not followed: a build folder may hold one to the whole file system
    // (a Wine prefix's drive Z:).
    private static readonly EnumerationOptions RepositoryWalk = new()
    {
        RecurseSubdirectories = true,
        AttributesToSkip = FileAttributes.ReparsePoint,
        IgnoreInaccessible = true,
    };

    public static IEnumerable<object[]> RepositoryProjects() =>
        Directory.EnumerateFiles(Harness.SourceDirectory, "project.json", RepositoryWalk)
                 .Where(path => !path.Split(Path.DirectorySeparatorChar)
                                     .Any(part => part is "bin" or "obj" or ".git" || part.StartsWith("build", StringComparison.Ordinal)))
                 .Select(path => new object[] { Path.GetRelativePath(Harness.SourceDirectory, path) });

    [Theory]
    [MemberData(nameof(RepositoryProjects))]
    public void EveryProjectInTheRepositoryIsClean(string path)
    {
        string json = File.ReadAllText(Path.Combine(Harness.SourceDirectory, path));
        Assert.Empty(Check(json));
        Assert.True(SchemaAccepts(json), path);
    }

    [Fact]
    public void TheRepositoryHasProjectsToCheck() =>
        Assert.Contains(RepositoryProjects(), row => (string)row[0] == Path.Combine("samples", "BasicGame", "project.json"));

    [Fact]
    public void TheBuiltInSchemaIsTheEnginesFile()
    {
        using Stream stream = typeof(ProjectSchema).Assembly.GetManifestResourceStream(ProjectSchema.ResourceName)!;
        Assert.Equal(File.ReadAllText(SchemaPath), new StreamReader(stream).ReadToEnd());
    }

    // Each bad file and the check's exact warnings.
    public static IEnumerable<object[]> BadFiles() => new[]
    {
        new object[] { "{\n  \"mainClass\": \"G\",\n  \"width\": 640\n", new[] {
            "project.json:4:1: not valid JSON: Expected depth to be zero at the end of the JSON payload. There is an open JSON object or array that should be closed." } },
        new object[] { "{ \"mainClass\": \"G\", }", new[] {
            "project.json:1:21: not valid JSON: The JSON object contains a trailing comma at the end which is not supported in this mode. Change the reader options." } },
        new object[] { "[ 1 ]", new[] { "project.json:1:1: the top level must be an object: { \"key\": value, ... }" } },
        new object[] { "{\n  \"mainClass\": \"G\",\n  \"widht\": 640,\n  \"FPS\": 30\n}", new[] {
            "project.json:3:3: unknown key \"widht\"; the nearest known key is \"width\"",
            "project.json:4:3: unknown key \"FPS\"; the nearest known key is \"x\"" } },
        new object[] { "{\n  \"width\": \"640\",\n  \"pixelPerfect\": \"yes\",\n  \"title\": 5,\n  \"x\": null,\n  \"y\": [0]\n}", new[] {
            "project.json:2:3: \"width\" must be an integer, not a string; the engine ignores it and uses 1280",
            "project.json:3:3: \"pixelPerfect\" must be true or false, not a string; the engine ignores it and uses true",
            "project.json:4:3: \"title\" must be a string, not a number; the engine ignores it and uses \"Marrowvane\"",
            "project.json:5:3: \"x\" must be a number, not null; the engine ignores it and uses 0",
            "project.json:6:3: \"y\" must be a number, not an array; the engine ignores it and uses 0" } },
        new object[] { "{\n  \"width\": 0,\n  \"height\": 20000,\n  \"targetFps\": -1,\n  \"fixedPhysicsFps\": 0,\n  \"fixedDeltaTime\": 0,\n  \"maxDeltaTime\": -0.5\n}", new[] {
            "project.json:2:3: \"width\" must be 1 or more, not 0",
            "project.json:3:3: \"height\" must be 16384 or less, not 20000",
            "project.json:4:3: \"targetFps\" must be 0 or more, not -1",
            "project.json:6:3: \"fixedDeltaTime\" must be more than 0, not 0",
            "project.json:7:3: \"maxDeltaTime\" must be 0 or more, not -0.5" } },
        new object[] { "{\n  \"width\": 640.5,\n  \"height\": 7.2e2,\n  \"maxDeltaTime\": 5e-2,\n  \"targetFps\": -0,\n  \"x\": 1.50e1\n}", new[] {
            "project.json:2:3: \"width\" must be a whole number, not 640.5",
            "project.json:3:3: \"height\" is written 7.2e2, which the engine reads as 7",
            "project.json:4:3: \"maxDeltaTime\" is written 5e-2, which the engine reads as 5",
            "project.json:5:3: \"targetFps\" is written -0, which the engine ignores and uses 240",
            "project.json:6:3: \"x\" is written 1.50e1, which the engine reads as 1.50" } },
        new object[] { "{\n  \"backgroundColor\": \"red\",\n  \"title\": \"A \\\"quoted\\\" title\",\n  \"name\": \"caf\\u00e9\"\n}", new[] {
            "project.json:2:3: \"backgroundColor\" must match ^#[0-9A-Fa-f]{6}$; the engine ignores \"red\" and uses \"#12141a\"",
            "project.json:3:3: \"title\" holds a backslash escape, which the engine does not decode",
            "project.json:4:3: \"name\" holds a backslash escape, which the engine does not decode" } },
        new object[] { "{\n  \"width\": 800,\n  \"fixedDeltaTime\": 0.02,\n  \"width\": 640\n}", new[] {
            "project.json:4:3: \"width\" is given twice; the engine reads the first one, at line 2",
            "project.json:3:3: \"fixedDeltaTime\" is ignored unless \"fixedPhysicsFps\" is 0" } },
        new object[] { "{ \"fixedPhysicsFps\": 30, \"fixedDeltaTime\": 0.02 }", new[] {
            "project.json:1:26: \"fixedDeltaTime\" is ignored unless \"fixedPhysicsFps\" is 0" } },
    };

    [Theory]
    [MemberData(nameof(BadFiles))]
    public void EachProblemIsOneExactWarning(string json, string[] warnings) => Assert.Equal(warnings, Check(json));

    // What editors flag: each of these beside the required keys.
    [Theory]
    [InlineData("\"widht\": 640")]
    [InlineData("\"width\": \"640\"")]
    [InlineData("\"width\": 0")]
    [InlineData("\"height\": 20000")]
    [InlineData("\"width\": 640.5")]
    [InlineData("\"pixelPerfect\": \"yes\"")]
    [InlineData("\"backgroundColor\": \"red\"")]
    [InlineData("\"fixedDeltaTime\": 0.02")]
    [InlineData("\"fixedPhysicsFps\": 30, \"fixedDeltaTime\": 0.02")]
    [InlineData("\"fixedPhysicsFps\": 0, \"fixedDeltaTime\": 0")]
    public void TheSchemaRejectsWhatTheCheckWarnsAbout(string pair)
    {
        string json = $"{{ \"mainClass\": \"G\", \"mainAssembly\": \"G.dll\", {pair} }}";
        Assert.NotEmpty(Check(json));
        Assert.False(SchemaAccepts(json), json);
    }

    [Fact]
    public void AGoodFileGivesNoWarning()
    {
        string json = "\uFEFF{ \"$schema\": \"x\", \"mainClass\": \"G\", \"mainAssembly\": \"G.dll\", \"fixedPhysicsFps\": 0, " +
                      "\"fixedDeltaTime\": 0.02, \"backgroundColor\": \"#A0b1C2\", \"x\": -3.25, \"pixelPerfect\": false }";
        Assert.Empty(Check(json));
        Assert.True(SchemaAccepts(json.TrimStart('\uFEFF')));
    }

    [Fact]
    public void AProjectsOwnScriptHostTakesThePlaceOfTheAssembly()
    {
        string json = "{ \"mainClass\": \"G\", \"scriptHost\": [\"python3\", \"host.py\"] }";
        Assert.Empty(Check(json));
        Assert.True(SchemaAccepts(json));
        Assert.False(SchemaAccepts("{ \"mainClass\": \"G\" }"));
        Assert.False(SchemaAccepts("{ \"mainClass\": \"G\", \"scriptHost\": [] }"));
        Assert.False(SchemaAccepts("{ \"mainClass\": \"G\", \"scriptHost\": \"python3 host.py\" }"));
    }

    [Fact]
    public void TheSessionSendsEachWarningFirst()
    {
        string directory = Directory.CreateTempSubdirectory("marrowvane-project-").FullName;
        try
        {
            File.WriteAllText(Path.Combine(directory, "project.json"), "{\n  \"mainClass\": \"G\",\n  \"widht\": 640\n}");
            string[] args = Harness.Args(typeof(RecordingGame).FullName!);
            args[2] = directory;
            var (exitCode, lines) = Harness.Session(args, "START");
            Assert.Equal(0, exitCode);
            Assert.Equal(new[] { "LOG|Warn|project.json:3:3: unknown key \"widht\"; the nearest known key is \"width\"", Harness.Offer, "READY", "STARTED" },
                         lines);
        }
        finally
        {
            Directory.Delete(directory, recursive: true);
        }
    }
}
