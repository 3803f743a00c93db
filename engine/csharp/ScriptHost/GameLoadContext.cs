using System.IO;
using System.Reflection;
using System.Runtime.Loader;

namespace Marrowvane.ScriptHost;

// Loads a game assembly and the libraries it brings from its own folder, while
// the game API assembly (Marrowvane) is always the script host's own, so that the
// game's Game type is the one the host drives. The context is collectible: after a
// hot reload the old code's context is unloaded. Assemblies are read into memory
// (with their .pdb, for line numbers), never mapped from their files, so that a
// build may write the files while the game runs.
internal sealed class GameLoadContext : AssemblyLoadContext
{
    private static readonly Assembly ApiAssembly = typeof(Game).Assembly;

    private readonly AssemblyDependencyResolver resolver;
    private readonly string gameDirectory;

    public GameLoadContext(string gameAssemblyPath)
        : base("Game", isCollectible: true)
    {
        resolver = new AssemblyDependencyResolver(gameAssemblyPath);
        gameDirectory = Path.GetDirectoryName(gameAssemblyPath) ?? ".";
    }

    // The assembly at path, read whole, with the .pdb beside it when there is one
    // (GameFile's rules: a regular file of at most GameFile.MaxTextFileBytes). An
    // assembly that cannot be read throws IOException with the reason.
    public Assembly LoadFromFileBytes(string path)
    {
        byte[] bytes = GameFile.Read(path, GameFile.MaxTextFileBytes, out string problem)
            ?? throw new IOException($"{Path.GetFileName(path)}: {problem}");
        using var image = new MemoryStream(bytes);
        // A .pdb being written, or none: the code loads without line numbers.
        byte[]? pdb = GameFile.Read(Path.ChangeExtension(path, ".pdb"), GameFile.MaxTextFileBytes, out _);
        using var symbols = pdb != null ? new MemoryStream(pdb) : null;
        return LoadFromStream(image, symbols);
    }

    protected override Assembly? Load(AssemblyName name)
    {
        if (name.Name == ApiAssembly.GetName().Name)
        {
            return ApiAssembly;
        }
        string? path = resolver.ResolveAssemblyToPath(name);
        if (path == null)
        {
            // A game built without a .deps.json still finds what lies beside it.
            string beside = Path.Combine(gameDirectory, name.Name + ".dll");
            path = File.Exists(beside) ? beside : null;
        }
        // Null leaves framework assemblies to the default context.
        return path != null ? LoadFromFileBytes(path) : null;
    }

    protected override nint LoadUnmanagedDll(string unmanagedDllName)
    {
        string? path = resolver.ResolveUnmanagedDllToPath(unmanagedDllName);
        return path != null ? LoadUnmanagedDllFromPath(path) : nint.Zero;
    }
}
