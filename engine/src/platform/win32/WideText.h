// Win32 binding: text between the engine's UTF-8 and the system's UTF-16.
//
// Binds to: MultiByteToWideChar, WideCharToMultiByte and FormatMessageW.
// Limitations: ill-formed input is converted with U+FFFD in place of what
//   does not convert, as the system does; nothing fails.
// Needs: Windows (this header is for the Win32 binding and its tests only;
//   it carries no Windows header).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Marrowvane
{

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The system's own one-line text for an error code (GetLastError), without
// its trailing full stop and line break; "error N" when it has none.
std::string SystemErrorText(std::uint32_t code);

} // namespace Marrowvane
