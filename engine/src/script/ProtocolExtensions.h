#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Marrowvane
{

// The extensions of the line protocol's version 2 (docs/protocol.md). A
// script host names the ones it speaks in an EXTENSIONS line before READY;
// the engine answers with the ones it accepts; neither side uses one that was
// not agreed.
enum class ProtocolExtension : std::uint8_t
{
    Input,     // "input": every key and mouse event, wheel, text, focus, size
    Gamepad,   // "gamepad": game controllers
    Draw,      // "draw": layers, screen space, alpha, tint, sheets, rotation
    Quit,      // "quit": the game ends the run
    Audio,     // "audio": sound effects, music and volumes
    Text,      // "text": text in the built-in font or the game's own
    Reload,    // "reload": the game's code is loaded again while it runs
    Errors,    // "errors": the game's errors, for the error screen
    Fonts,     // "fonts": a font file of the game's text changed on disk
    Crossfade, // "crossfade": music that crossfades (MUSIC_CROSSFADE, with "audio")
};

// A set of extensions, small enough to pass by value.
class ExtensionSet
{
public:
    constexpr ExtensionSet() = default;
    constexpr ExtensionSet(std::initializer_list<ProtocolExtension> extensions)
    {
        for (const ProtocolExtension extension : extensions)
        {
            Add(extension);
        }
    }

    constexpr void Add(ProtocolExtension extension) { bits |= Bit(extension); }
    constexpr bool Has(ProtocolExtension extension) const { return (bits & Bit(extension)) != 0; }
    constexpr bool Empty() const { return bits == 0; }
    constexpr ExtensionSet Within(ExtensionSet other) const { return FromBits(bits & other.bits); }
    constexpr bool operator==(const ExtensionSet&) const = default;

private:
    static constexpr std::uint32_t Bit(ProtocolExtension extension)
    {
        return std::uint32_t{1} << static_cast<unsigned>(extension);
    }
    static constexpr ExtensionSet FromBits(std::uint32_t value)
    {
        ExtensionSet set;
        set.bits = value;
        return set;
    }

    std::uint32_t bits = 0;
};

// The extensions this engine speaks.
inline constexpr ExtensionSet kEngineExtensions{ProtocolExtension::Input,  ProtocolExtension::Gamepad,
                                                ProtocolExtension::Draw,   ProtocolExtension::Quit,
                                                ProtocolExtension::Audio,  ProtocolExtension::Text,
                                                ProtocolExtension::Reload, ProtocolExtension::Errors,
                                                ProtocolExtension::Fonts,  ProtocolExtension::Crossfade};

// The name of an extension on the wire.
std::string_view ExtensionName(ProtocolExtension extension);

// The extensions named in a comma list; unknown and empty names are ignored.
ExtensionSet ParseExtensionList(std::string_view list);

// The names of the set as a comma list, in the engine's order.
std::string FormatExtensionList(ExtensionSet extensions);

} // namespace Marrowvane
