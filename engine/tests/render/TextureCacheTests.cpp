/*
 * Checks the texture cache of a bare Renderer: GetTexture turns a path into a key through
 * ResolveAssetPath and returns one Texture per key, loaded or not. The first lookup of a key tries
 * to load it and prints at most one warning to standard output. Later lookups return the same
 * object silently and do not retry a failed load. Keys are the resolved text itself: absolute
 * paths stay as given, relative ones join the asset root without normalising, and an empty root
 * uses the current directory at lookup time.
 */
#include "render/Renderer.h"

#include "TextureTestFiles.h"
#include "core/FileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using TextureTestFiles::DataDir;
using TextureTestFiles::ScratchDir;

// The cache needs no window: a bare Renderer looks textures up.
class TextureCache : public ::testing::Test
{
protected:
    // Captures standard output around GetTexture so a test can check the exact warning, or that
    // there was none.
    Texture* Lookup(const std::filesystem::path& path, std::string& output)
    {
        testing::internal::CaptureStdout();
        Texture* texture = renderer.GetTexture(path);
        output = testing::internal::GetCapturedStdout();
        return texture;
    }

    Renderer renderer;
    ScratchDir dir;
};

TEST_F(TextureCache, MissingFileWarnsOnceOnTheFirstLookupOnly)
{
    const auto path = dir / "absent.png";
    std::string output;
    Texture* texture = Lookup(path, output);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->IsLoaded());
    const std::string text = PathToUtf8(path);
    EXPECT_EQ(output, "[Warn] Texture not found: " + text + "\n");
    // A second lookup of the same key gives the same object and prints nothing, though the file is
    // still missing.
    EXPECT_EQ(Lookup(path, output), texture);
    EXPECT_EQ(output, "");
}

TEST_F(TextureCache, FileThatIsNoImageAndAFolderCannotBeLoadedOnce)
{
    // A folder named like an image gets the same "could not be loaded" warning as a file that does
    // not decode, not "not found".
    std::filesystem::create_directory(dir / "folder.png");
    for (const std::filesystem::path& path : {DataDir() / "notimage.png", dir / "folder.png"})
    {
        std::string output;
        Texture* texture = Lookup(path, output);
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->IsLoaded());
        const std::string text = PathToUtf8(path);
        EXPECT_EQ(output, "[Warn] Texture could not be loaded: " + text + "\n");
        for (int again = 0; again < 3; ++again)
        {
            EXPECT_EQ(Lookup(path, output), texture);
            EXPECT_EQ(output, "");
        }
    }
}

TEST_F(TextureCache, LoadedTextureIsSharedByItsKey)
{
    std::string output;
    Texture* texture = Lookup(DataDir() / "four.png", output);
    EXPECT_EQ(output, "");
    ASSERT_TRUE(texture->IsLoaded());
    // Another asset root, or none, leaves an absolute path's key alone.
    renderer.SetAssetRoot(dir.Path());
    EXPECT_EQ(Lookup(DataDir() / "four.png", output), texture);
    renderer.SetAssetRoot({});
    EXPECT_EQ(Lookup(DataDir() / "four.png", output), texture);
    EXPECT_EQ(output, "");
}

TEST_F(TextureCache, TwoPathTextsForOneFileAreTwoEntries)
{
    TextureTestFiles::WriteSolidPng(dir / "a.png", 0xFFFF0000u);
    std::string output;
    Texture* plain = Lookup(dir / "a.png", output);
    Texture* dotted = Lookup(dir / "." / "a.png", output);
    // Built as text, since appending "/a.png" with operator/ would replace the path rather than
    // double the separator.
    Texture* doubled = Lookup(std::filesystem::path(PathToUtf8(dir.Path()) + "//a.png"), output);
    EXPECT_TRUE(plain->IsLoaded());
    EXPECT_TRUE(dotted->IsLoaded());
    EXPECT_TRUE(doubled->IsLoaded());
    // Keys compare path text, not files: all three name one file yet get separate entries, each
    // decoding its own image.
    EXPECT_NE(plain, dotted);
    EXPECT_NE(plain, doubled);
    EXPECT_NE(plain->GetImage(), dotted->GetImage()); // decoded twice
}

TEST_F(TextureCache, FailedTextureStaysFailedWhenTheFileAppears)
{
    const auto path = dir / "late.png";
    std::string output;
    Texture* texture = Lookup(path, output);
    EXPECT_FALSE(texture->IsLoaded());
    TextureTestFiles::WriteSolidPng(path, 0xFF00FF00u);
    // A lookup does not retry a failed entry once the file appears, and stays silent.
    EXPECT_EQ(Lookup(path, output), texture);
    EXPECT_FALSE(texture->IsLoaded());
    EXPECT_EQ(output, "");
}

TEST_F(TextureCache, AbsolutePathsResolveUnchanged)
{
    // "/" on POSIX; on Windows a path is absolute only with its drive.
    const std::filesystem::path root = std::filesystem::current_path().root_path();
    renderer.SetAssetRoot(root / "somewhere/else");
    EXPECT_EQ(renderer.ResolveAssetPath(root / "games/pong/hero.png"), root / "games/pong/hero.png");
    // Not normalised: dots and doubled separators stay.
    EXPECT_EQ(renderer.ResolveAssetPath(root / "games/./pong//hero.png").native(),
              (root / "games/./pong//hero.png").native());
}

TEST_F(TextureCache, RelativePathsJoinTheAssetRoot)
{
    struct JoinCase
    {
        const char* root;
        const char* texture;
        const char* resolved;
    };
    // Roots and textures are in POSIX form; the generic text keeps ".", ".." and a trailing slash
    // as typed and adds one separator only where needed, so "/games/pong/" + "hero.png" gives
    // "/games/pong/hero.png" and an empty texture leaves a trailing slash.
    const JoinCase cases[] = {
        {"/games/pong", "hero.png", "/games/pong/hero.png"},
        {"/games/pong/", "hero.png", "/games/pong/hero.png"},
        {"/games/pong", "art/hero.png", "/games/pong/art/hero.png"},
        {"/games/pong", "../hero.png", "/games/pong/../hero.png"},
        {"/games/pong", "./hero.png", "/games/pong/./hero.png"},
        {"/games/pong/.", "hero.png", "/games/pong/./hero.png"},
        {"/", "hero.png", "/hero.png"},
        {"/games/pong", "", "/games/pong/"},
        {"relative/root", "hero.png", "relative/root/hero.png"},
    };
    for (const JoinCase& join : cases)
    {
        renderer.SetAssetRoot(join.root);
        // In generic form: the text itself on POSIX; Windows joins with a backslash.
        EXPECT_EQ(renderer.ResolveAssetPath(join.texture).generic_string(), join.resolved)
            << join.root << " + " << join.texture;
    }
}

TEST_F(TextureCache, KeyOfARelativePathIsTheTextOfItsResolvedPath)
{
    // A relative lookup and the lookup of the path it resolves to meet in
    // one entry, whatever the shape of the root and the path.
    const char* roots[] = {"", "/", "/r", "/r/", "/r/.", "r", "r/"};
    const char* textures[] = {"a.png", "sub/a.png", "./a.png", "../a.png", "", "a b.png", "\xC3\xA9.png"};
    std::string output;
    for (const char* root : roots)
    {
        for (const char* texture : textures)
        {
            // A fresh Renderer per case, so an entry from an earlier case cannot hold back the
            // first-lookup warning.
            Renderer cache;
            cache.SetAssetRoot(root);
            testing::internal::CaptureStdout();
            Texture* relative = cache.GetTexture(texture);
            const std::filesystem::path resolved = cache.ResolveAssetPath(texture);
            Texture* direct = cache.GetTexture(resolved);
            // Output spans both lookups, hence starts_with below: a direct lookup of a relative
            // result is another key and may add a second warning.
            output = testing::internal::GetCapturedStdout();
            EXPECT_EQ(relative->GetPath(), resolved) << root << " + " << texture;
            // A relative result, as with root "r", is joined to the root again by the direct
            // lookup (r/a.png becomes r/r/a.png), so only absolute results must meet the same
            // entry.
            if (resolved.is_absolute())
            {
                EXPECT_EQ(direct, relative) << root << " + " << texture;
            }
            // The first lookup is reported in one warning, with exactly the
            // resolved text (a folder, as "" resolves to, cannot be loaded;
            // the rest are not found).
            EXPECT_TRUE(
                output.starts_with("[Warn] Texture not found: " + PathToUtf8(resolved) + "\n") ||
                output.starts_with("[Warn] Texture could not be loaded: " + PathToUtf8(resolved) + "\n"))
                << output;
        }
    }
}

TEST_F(TextureCache, EmptyRootResolvesAgainstTheDirectoryOfTheFirstLookup)
{
    TextureTestFiles::WriteSolidPng(dir / "here.png", 0xFF0000FFu);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working directory is changed only for the first lookup and restored before any ASSERT,
    // so a failure cannot leave later tests running in the scratch folder.
    std::filesystem::current_path(dir.Path());
    // Read back after the change, so the expected key uses the directory text the lookup itself
    // sees.
    const std::filesystem::path there = std::filesystem::current_path();
    std::string output;
    Texture* texture = Lookup("here.png", output);
    std::filesystem::current_path(previous);
    EXPECT_EQ(output, "");
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->GetPath(), there / "here.png");
    // From another directory the same text is another key.
    Texture* elsewhere = Lookup("here.png", output);
    // With the directory restored, "here.png" resolves against it: a new key for a file that is
    // not there.
    EXPECT_NE(elsewhere, texture);
    EXPECT_FALSE(elsewhere->IsLoaded());
    // And the first entry is still found by its absolute path.
    EXPECT_EQ(Lookup(there / "here.png", output), texture);
}

} // namespace
} // namespace Marrowvane
