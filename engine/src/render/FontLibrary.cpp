/*
 * Holds the FreeType library, the built-in face and every face opened from a game's font files,
 * and maps each resolved path to the face its text is drawn with. Get opens a path once, records
 * its file version, and points a path that fails at the built-in face. ReloadChanged later
 * compares those versions and repoints each changed path whose new face opens. Faces are only
 * appended until destruction, so references from Get stay valid for the library's lifetime.
 */
#include "render/FontLibrary.h"

#include "core/FileSystem.h"
#include "core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <new>
#include <stdexcept>

namespace Marrowvane
{

extern const unsigned char kBuiltInFont[];
extern const std::size_t kBuiltInFontSize;

std::span<const std::uint8_t> BuiltInFontBytes()
{
    return {kBuiltInFont, kBuiltInFontSize};
}

FontLibrary::FontLibrary()
{
    if (FT_Init_FreeType(&library) != 0)
    {
        // A failed FreeType start is reported as an allocation failure.
        throw std::bad_alloc();
    }
    std::string problem;
    builtIn = FontFace::Open(library, {}, BuiltInFontBytes(), 0, problem);
    // A library never exists without its built-in face, so BuiltIn() and every fallback in this
    // file dereference builtIn without a check.
    if (!builtIn)
    {
        throw std::logic_error("The built-in font cannot be read: " + problem);
    }
}

FontLibrary::~FontLibrary()
{
    // Faces before the library that made them.
    faces.clear();
    builtIn.reset();
    FT_Done_FreeType(library);
}

const FontFace& FontLibrary::Get(const std::filesystem::path& path)
{
    if (path.empty())
    {
        return *builtIn;
    }
    // The UTF-8 form of the path keys both byPath and versions, so two spellings of one file that
    // convert alike share an entry.
    const std::string key = PathToUtf8(path);
    const auto found = byPath.find(key);
    if (found != byPath.end())
    {
        return *found->second;
    }
    // The version is recorded even when the open below fails, so a broken file is still watched
    // and listed by OpenedPaths.
    versions[key] = Watched{path, {}};
    versions[key].version.Take(path);
    std::string problem;
    const FontFace* face = Open(path, problem);
    if (face == nullptr)
    {
        LogWarn("Font " + key + " cannot be used (" + problem +
                "); its text is drawn in the built-in font, " + std::string(kBuiltInFontName) + ".");
        face = builtIn.get();
    }
    // A failed path is mapped to the built-in face, so later calls return it without retrying or
    // warning again.
    byPath.emplace(key, face);
    return *face;
}

bool FontLibrary::ReloadChanged()
{
    bool replaced = false;
    for (auto& [key, watched] : versions)
    {
        const FileLook look = watched.version.Look(watched.path);
        if (look == FileLook::Same)
        {
            continue;
        }
        // A vanished file is not opened; the reason comes from the same check Open makes first.
        std::string problem = look == FileLook::Gone ? WhyNotARegularFile(watched.path) : std::string();
        const FontFace* face = look == FileLook::Gone ? nullptr : Open(watched.path, problem);
        if (face == nullptr)
        {
            // The warning's wording depends on whether the path currently falls back to the
            // built-in face; byPath is left as it was.
            const bool builtInStandsIn = byPath[key] == builtIn.get();
            LogWarn("Font " + key + " cannot be reloaded (" + problem + "); its text " +
                    (builtInStandsIn ? "is still drawn in the built-in font, " + std::string(kBuiltInFontName)
                                     : std::string("keeps the font loaded before")) +
                    ".");
            continue;
        }
        byPath[key] = face;
        replaced = true;
        LogInfo("Font reloaded: " + key);
    }
    return replaced;
}

std::vector<std::filesystem::path> FontLibrary::OpenedPaths() const
{
    std::vector<std::filesystem::path> paths;
    paths.reserve(versions.size());
    for (const auto& [key, watched] : versions)
    {
        paths.push_back(watched.path);
    }
    return paths;
}

const FontFace* FontLibrary::Open(const std::filesystem::path& path, std::string& problem)
{
    try
    {
        if (problem = WhyNotARegularFile(path); !problem.empty())
        {
            return nullptr;
        }
        // The size is checked before reading, so a huge file is never loaded; 32 MiB gives "larger
        // than 32 MiB", worded as FontMetrics::Read words it.
        if (std::filesystem::file_size(path) > FontMetrics::kMaxFontBytes)
        {
            problem = "larger than " + std::to_string(FontMetrics::kMaxFontBytes >> 20) + " MiB";
            return nullptr;
        }
        const std::string text = ReadTextFile(path);
        std::unique_ptr<FontFace> face =
            FontFace::Open(library, std::vector<std::uint8_t>(text.begin(), text.end()), {},
                           static_cast<std::uint32_t>(faces.size() + 1), problem);
        if (face)
        {
            faces.push_back(std::move(face));
            return faces.back().get();
        }
    }
    catch (const std::exception&)
    {
        // Any exception from sizing, reading or allocating ends as this one reason.
        problem = "it cannot be read";
    }
    return nullptr;
}

} // namespace Marrowvane
