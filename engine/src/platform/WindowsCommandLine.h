#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Marrowvane
{

// The command line of a Windows process is one string; the C runtime and
// CommandLineToArgvW split it back into an argument vector. These two
// functions are that pair of rules, on UTF-8 text (the rules touch only
// blanks, tabs, double quotes and backslashes, so UTF-8 passes through; the
// binding converts the result to UTF-16). Portable, so that the rules are
// tested on every platform.

// The longest command line CreateProcessW takes, in UTF-16 code units, its
// terminating NUL included; a longer one cannot start a process.
inline constexpr std::size_t kMaxWindowsCommandLine = 32767;

// Every argument in double quotes, single blanks between them. The first
// (the program) is taken literally up to its closing quote, as Windows reads
// it: a program path holds no double quote (Windows file names cannot), and
// one in it is dropped. Every later argument is escaped so that it comes
// back byte for byte: a double quote becomes \", and backslashes before a
// double quote or before the closing quote are doubled.
std::string ComposeWindowsCommandLine(const std::vector<std::string>& arguments);

// Splits a command line as CommandLineToArgvW does (the rules of the
// Microsoft C runtime from 2008 on): the first argument up to the next blank,
// or within quotes up to the next quote, with backslashes literal; then
// arguments separated by blanks and tabs, with quotes grouping, 2n
// backslashes before a quote giving n and a quoting quote, 2n+1 giving n and
// a literal quote, and "" inside quotes giving a literal quote.
std::vector<std::string> SplitWindowsCommandLine(std::string_view commandLine);

} // namespace Marrowvane
