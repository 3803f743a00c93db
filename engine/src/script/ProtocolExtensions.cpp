/*
 * Maps protocol extensions to and from their wire names by each enum value's index in one name
 * table, so the table must list the names in ProtocolExtension's order.
 */
#include "script/ProtocolExtensions.h"

#include <array>

namespace Marrowvane
{
namespace
{

constexpr std::array<std::string_view, 10> kNames = {"input", "gamepad", "draw",   "quit",  "audio",
                                                     "text",  "reload",  "errors", "fonts", "crossfade"};

} // namespace

std::string_view ExtensionName(ProtocolExtension extension)
{
    return kNames[static_cast<std::size_t>(extension)];
}

ExtensionSet ParseExtensionList(std::string_view list)
{
    ExtensionSet extensions;
    while (!list.empty())
    {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        // A name matching no entry, or an empty one between commas, adds nothing; a repeated name
        // sets the same bit again.
        for (std::size_t index = 0; index < kNames.size(); ++index)
        {
            if (name == kNames[index])
            {
                extensions.Add(static_cast<ProtocolExtension>(index));
            }
        }
        // With no comma left, the last name has been read and the loop ends.
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return extensions;
}

std::string FormatExtensionList(ExtensionSet extensions)
{
    std::string list;
    for (std::size_t index = 0; index < kNames.size(); ++index)
    {
        if (extensions.Has(static_cast<ProtocolExtension>(index)))
        {
            // A comma goes before every name but the first: {Draw, Audio} gives "draw,audio".
            if (!list.empty())
            {
                list += ',';
            }
            list += kNames[index];
        }
    }
    return list;
}

} // namespace Marrowvane
