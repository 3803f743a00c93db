#pragma once

#include "core/FileChangeWatch.h"

#include <filesystem>

namespace Marrowvane
{

// The version of an asset file that was loaded, for hot reload of assets: a
// texture, sound or font that changes on disk is loaded again. Changed says
// so once the file is another one than the version taken and has kept its new
// stamp for one look, so a file that is still being written is waited for; a
// file that is gone is not a change (the old asset stays).
class FileVersion
{
public:
    // Takes the file's stamp now as the version being loaded.
    void Take(const std::filesystem::path& path);
    // True once for each settled change; the new stamp is then the version
    // taken, whether the new file loads or not (a broken file is tried again
    // when it changes again).
    bool Changed(const std::filesystem::path& path);

private:
    FileStamp taken;
    FileStamp pending;
};

} // namespace Marrowvane
