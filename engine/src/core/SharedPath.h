#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

namespace Marrowvane
{

// A path that does not change, shared by its copies: copying one counts a
// reference and never allocates, so a frame of 20,000 sprites of one texture
// does not make 20,000 paths. Made once per distinct path (TexturePathCache
// keeps one per texture text); compares and prints as its path.
class SharedPath
{
public:
    SharedPath() = default;
    // Allocates once; implicit, so that a path can be assigned where a
    // SharedPath is kept.
    SharedPath(std::filesystem::path path);

    // The path; an empty one for a default SharedPath.
    const std::filesystem::path& Path() const { return shared ? *shared : Empty(); }
    operator const std::filesystem::path&() const { return Path(); }

    friend bool operator==(const SharedPath& a, const SharedPath& b)
    {
        return a.shared == b.shared || a.Path() == b.Path();
    }
    friend bool operator==(const SharedPath& a, const std::filesystem::path& b) { return a.Path() == b; }

private:
    static const std::filesystem::path& Empty();

    std::shared_ptr<const std::filesystem::path> shared;
};

std::ostream& operator<<(std::ostream& stream, const SharedPath& path);

} // namespace Marrowvane
