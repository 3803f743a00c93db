using System;
using System.Diagnostics;
using System.Linq;

namespace Marrowvane.ScriptHost;

// Hot reload in the script host: on the engine's RELOAD (extension "reload") the game
// assembly is loaded again into a new collectible context, its main class is created,
// the running game's state is carried over (StateCopier) and the runner goes on with
// the new game; then the old code's context is unloaded. A reload that fails in any
// step leaves the old game running untouched and unloads what the attempt loaded.
internal sealed class GameReloader
{
    private readonly string assemblyPath;
    private readonly string mainClass;
    private GameLoadContext? current;

    public GameReloader(string assemblyPath, string mainClass, GameLoadContext? loaded)
    {
        this.assemblyPath = assemblyPath;
        this.mainClass = mainClass;
        current = loaded;
    }

    public sealed record Outcome(bool Reloaded, string Message, Exception? GameException = null);

    public Outcome Reload(GameRunner runner)
    {
        var watch = Stopwatch.StartNew();
        GameLoader.Loaded? loaded = GameLoader.TryLoad(assemblyPath, mainClass, out GameLoader.Failure? failure);
        if (loaded == null)
        {
            return new Outcome(false, failure!.Message, failure.GameException);
        }
        var copier = new StateCopier(current?.Assemblies ?? new[] { runner.Game.GetType().Assembly }, loaded.Context.Assemblies);
        try
        {
            copier.CopyGame(runner.Game, loaded.Game);
        }
        catch (Exception exception) when (exception is not OutOfMemoryException)
        {
            loaded.Context.Unload();
            return new Outcome(false, $"The game's state could not be carried over to the new code: {ErrorReport.Describe(exception)}", exception);
        }
        runner.Replace(loaded.Game);
        current?.Unload();
        current = loaded.Context;
        string dropped = copier.Dropped.Count == 0
            ? string.Empty
            : $"; started afresh (not carried over): {string.Join(", ", copier.Dropped.Distinct().Take(20))}";
        return new Outcome(true, $"Game code reloaded in {watch.ElapsedMilliseconds} ms{dropped}");
    }
}
