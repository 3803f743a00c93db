#pragma once

#include "core/FileVersion.h"
#include "render/FontFace.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Marrowvane
{

// The fonts text is drawn with: the built-in font, which the engine carries
// inside itself (DejaVu Sans, engine/fonts/), and the game's own TrueType and
// OpenType files, each opened once. A game's font is untrusted input: a file
// that cannot be read, or fails FontMetrics' checks or FreeType, is reported
// with one warning naming it, and the built-in font stands in for it.
class FontLibrary
{
public:
    static constexpr std::string_view kBuiltInFontName = "DejaVu Sans";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    const FontFace& BuiltIn() const { return *builtIn; }
    // The face of a font file (already resolved); an empty path is the
    // built-in font.
    const FontFace& Get(const std::filesystem::path& path);
    // Hot reload: each font file opened that changed on disk (and settled,
    // FileVersion) is opened again; its new face takes the old one's place
    // when it can be used ("Font reloaded: PATH"), else the old one stays
    // ("Font PATH cannot be reloaded (why); its text keeps the font loaded
    // before."). A file that goes away, or becomes a folder, is said once
    // the same way. The old faces live on with the library. True when a face
    // was replaced.
    bool ReloadChanged();
    // The font files opened so far (Get of one of them opens nothing).
    std::vector<std::filesystem::path> OpenedPaths() const;

private:
    // The face of the file, or null with the problem set.
    const FontFace* Open(const std::filesystem::path& path, std::string& problem);

    FT_LibraryRec_* library = nullptr;
    std::unique_ptr<FontFace> builtIn;
    std::vector<std::unique_ptr<FontFace>> faces;
    // Resolved path (UTF-8) to its face, or to the built-in one.
    std::unordered_map<std::string, const FontFace*> byPath;
    struct Watched
    {
        std::filesystem::path path;
        FileVersion version;
    };
    std::unordered_map<std::string, Watched> versions; // by the same keys
};

// The built-in font's bytes, embedded at build time (engine/cmake/EmbedFile.cmake).
std::span<const std::uint8_t> BuiltInFontBytes();

} // namespace Marrowvane
