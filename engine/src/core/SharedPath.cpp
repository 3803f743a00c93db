/*
 * Keeps one immutable path behind a shared pointer so that copies share it; Empty gives default
 * instances a static path to return by reference.
 */
#include "core/SharedPath.h"

#include <ostream>
#include <utility>

namespace Marrowvane
{

SharedPath::SharedPath(std::filesystem::path path)
    : shared(std::make_shared<const std::filesystem::path>(std::move(path)))
{
}

const std::filesystem::path& SharedPath::Empty()
{
    static const std::filesystem::path empty;
    return empty;
}

std::ostream& operator<<(std::ostream& stream, const SharedPath& path)
{
    return stream << path.Path();
}

} // namespace Marrowvane
