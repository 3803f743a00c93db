using System;
using System.IO;
using System.Linq;
using Marrowvane.ScriptHost;

namespace Marrowvane.Tests;

// The script host's own reads of the game's files follow the engine's rules: a
// regular file only, at most the engine's size, one warning, the built-in font.
public class GameFileTests
{
    [Fact]
    public void FontsProjectFilesAndAssembliesAreReadOnlyAsRegularFilesOfBoundedSize()
    {
        if (OperatingSystem.IsWindows())
        {
            return; // pipes and /dev/zero are Linux's
        }
        string directory = Directory.CreateTempSubdirectory().FullName;
        try
        {
            string Make(string name) => Path.Combine(directory, name);
            // First the pipe: without the rules it blocks the reader for good.
            Harness.MakePipe(Make("pipe.ttf"));
            File.CreateSymbolicLink(Make("zero.ttf"), "/dev/zero");
            Directory.CreateDirectory(Make("folder.ttf"));
            using (FileStream huge = File.Create(Make("huge.ttf")))
            {
                huge.SetLength(FontMetrics.MaxFontBytes + 1L);
            }
            File.WriteAllText(Make("broken.ttf"), "not a font");
            var output = new MemoryStream();
            var writer = new LineWriter(output);
            var log = new Logger();
            log.Attach(writer);
            var fonts = new FontCatalog { ProjectDirectory = directory, Log = log };
            string[] names = { "pipe.ttf", "zero.ttf", "folder.ttf", "huge.ttf", "missing.ttf", "broken.ttf" };
            foreach (string name in names.Concat(names))
            {
                Assert.Same(FontCatalog.BuiltIn, fonts.Get(name));
            }
            writer.Flush();
            string Warning(string name, string problem) =>
                $"LOG|Warn|Font {name} cannot be used for measuring ({problem}); MeasureText measures its text in the built-in font.";
            Assert.Equal(new[]
            {
                Warning("pipe.ttf", "not a regular file"), Warning("zero.ttf", "not a regular file"),
                Warning("folder.ttf", "a folder, not a file"), Warning("huge.ttf", "larger than 32 MiB"),
                Warning("missing.ttf", "not found"), Warning("broken.ttf", "not a font it can read"),
            }, Harness.Lines(output.ToArray()));

            // project.json and the game assembly, as pipes: refused at once.
            Harness.MakePipe(Make("project.json"));
            Assert.Equal((Camera.DefaultViewWidth, Camera.DefaultViewHeight), HostArguments.ReadWindowSize(directory));
            Assert.Empty(ProjectFileCheck.CheckDirectory(directory, ProjectSchema.Load()));
            Harness.MakePipe(Make("Game.dll"));
            Assert.Null(GameLoader.TryCreate(Make("Game.dll"), "Game.Main", out GameLoader.Failure? failure));
            Assert.EndsWith("System.IO.IOException: Game.dll: not a regular file", failure!.Message);
        }
        finally
        {
            Directory.Delete(directory, true);
        }
    }
}
