#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Marrowvane
{

// The most items a command in project.json ("scriptHost") may have.
inline constexpr std::size_t kMaxCommandItems = 256;

// Reads a command as project.json writes it: a JSON array of strings, the
// program first, then its arguments, e.g. ["python3", "host.py"]. text starts
// at the value (just after the colon and the blanks that follow it); what
// comes after the closing bracket is not looked at. JSON white space may
// stand between the items. The strings are JSON strings with their escapes
// decoded (\" \\ \/ \b \f \n \r \t and \uXXXX, a surrogate pair giving one
// character), written as UTF-8; other bytes are taken as they are.
// On success items holds at least one string, the first not empty, and the
// result is true. Otherwise items is empty, the result is false and problem
// says what is wrong as the end of a sentence that begins with the key, e.g.
// "must be an array of strings (the program, then its arguments), not a
// number" or "item 2 must be a string, not true"; one line, no full stop.
bool ReadCommandValue(std::string_view text, std::vector<std::string>& items, std::string& problem);

} // namespace Marrowvane
