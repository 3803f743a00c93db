using System;
using System.Diagnostics;
using System.Linq;
using System.Runtime.CompilerServices;
using System.Runtime.Loader;

namespace Marrowvane.ScriptHost;

// Hot reload in the script host: on the engine's RELOAD (extension "reload") the game
// assembly is loaded again into a new collectible context, its main class is created,
// the running game's state is carried over (StateCopier) and the runner goes on with
// the new game; then the old code's context is unloaded. A reload that fails in any
// step leaves the old game running untouched and unloads what the attempt loaded.
// An unloaded context is collected at once, until it is gone (at most
// MaxUnloadCollections full collections): its code, statics and objects are
// memory the reloads would otherwise pile up until the collector happens to run.
// When it stays, one warning says what still holds it, as far as can be told.
internal sealed class GameReloader
{
    public const int MaxUnloadCollections = 10;

    private readonly string assemblyPath;
    private readonly string mainClass;
    private GameLoadContext? current;
    private bool warnedUnload;
    private WeakReference? unloading; // the old code's context, unloaded, until collected
    private bool unloadingOldCode;     // not the context of a failed attempt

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
            GameLoadContext? attempt = loaded.Context;
            unloading = Unload(ref attempt);
            unloadingOldCode = false; // its exception may hold it a while yet: no warning
            return new Outcome(false, $"The game's state could not be carried over to the new code: {ErrorReport.Describe(exception)}", exception);
        }
        runner.Replace(loaded.Game);
        GameLoadContext? old = current;
        current = loaded.Context;
        unloading = old != null ? Unload(ref old) : null;
        unloadingOldCode = true;
        string dropped = copier.Dropped.Count == 0
            ? string.Empty
            : $"; started afresh (not carried over): {string.Join(", ", copier.Dropped.Distinct().Take(20))}";
        return new Outcome(true, $"Game code reloaded in {watch.ElapsedMilliseconds} ms{dropped}");
    }

    // Unloads the context and lets go of it: only the weak reference is left.
    [MethodImpl(MethodImplOptions.NoInlining)]
    private static WeakReference Unload(ref GameLoadContext? context)
    {
        var weak = new WeakReference(context);
        context!.Unload();
        context = null;
        return weak;
    }

    // After a reload (once Reload has returned, so that nothing of its own holds
    // the old code): collects until the old code's context is gone.
    public void CollectOldCode(GameRunner runner)
    {
        WeakReference? old = unloading;
        unloading = null;
        for (int i = 0; old != null && i < MaxUnloadCollections && old.IsAlive; i++)
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }
        if (old?.Target is AssemblyLoadContext context && unloadingOldCode && !warnedUnload)
        {
            warnedUnload = true;
            runner.Game.Log.Warn($"The old game code could not be unloaded after a reload: {OldCodeHolder.Describe(runner.Game, context.Assemblies)}; " +
                                 "its memory stays in use, and each reload adds to it.");
        }
    }
}
