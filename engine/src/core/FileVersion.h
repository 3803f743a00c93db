#pragma once

#include "core/FileChangeWatch.h"

#include <filesystem>

namespace Marrowvane
{

// What a look at an asset's file found (FileVersion::Look).
enum class FileLook
{
    Same,    // nothing to do
    Changed, // another file has settled there: load it again
    Gone,    // the file loaded is no longer there (deleted, or not a regular file)
};

// The version of an asset file that was loaded, for hot reload of assets: a
// texture, sound or font that changes on disk is loaded again. A change is
// reported once the file is another one than the version taken and has kept
// its new stamp for one look, so a file that is still being written is
// waited for. A file that goes away (or becomes a folder, a FIFO ...) and
// stays away for one look is reported once as gone; the asset loaded before
// stays, and a file that comes back counts as a change if it differs.
class FileVersion
{
public:
    // Takes the file's stamp now as the version being loaded.
    void Take(const std::filesystem::path& path);
    // One look: Changed once for each settled change (the new stamp is then
    // the version taken, whether the new file loads or not: a broken file is
    // tried again when it changes again); Gone once for each time a file that
    // was there at Take goes away.
    FileLook Look(const std::filesystem::path& path);
    // Look, for callers that keep the old asset silently when it is gone.
    bool Changed(const std::filesystem::path& path) { return Look(path) == FileLook::Changed; }

private:
    FileStamp taken;
    FileStamp pending;
    int looksAway = 0; // looks in a row that found no file; 2 and more: reported
};

} // namespace Marrowvane
