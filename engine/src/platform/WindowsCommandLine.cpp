/*
 * Converts between an argument vector and one Windows command line. ComposeWindowsCommandLine
 * quotes each argument: it drops quotes from the program and escapes every later argument through
 * AppendQuoted. SplitWindowsCommandLine walks the string with one index. It reads the program
 * literally, then reads each argument by tracking whether it is inside quotes and how long each
 * run of backslashes is.
 */
#include "platform/WindowsCommandLine.h"

#include <cstddef>

namespace Marrowvane
{

namespace
{

void AppendQuoted(std::string& command, std::string_view argument)
{
    command += '"';
    // Backslashes are counted rather than written until the next byte shows whether they come
    // before a quote.
    std::size_t backslashes = 0;
    for (const char byte : argument)
    {
        if (byte == '\\')
        {
            ++backslashes;
            continue;
        }
        // For a\", the one backslash before the quote is written as three and then the quote; the
        // splitter halves the three to one, and the odd one makes the quote literal.
        if (byte == '"')
        {
            // n backslashes and a quote: 2n+1 backslashes, then the quote.
            command.append(backslashes * 2 + 1, '\\');
        }
        else
        {
            // Backslashes before any other byte stay as they are, so a\b keeps its one backslash.
            command.append(backslashes, '\\');
        }
        backslashes = 0;
        command += byte;
    }
    // Before the closing quote every backslash is doubled.
    command.append(backslashes * 2, '\\');
    command += '"';
}

bool IsBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

} // namespace

std::string ComposeWindowsCommandLine(const std::vector<std::string>& arguments)
{
    std::string command;
    for (std::size_t index = 0; index < arguments.size(); ++index)
    {
        if (index == 0)
        {
            // Quoted so that a program path with blanks stays whole. The splitter reads it up to
            // the next quote with no escapes, which is why quotes inside are dropped.
            command += '"';
            for (const char byte : arguments[0])
            {
                if (byte != '"')
                {
                    command += byte;
                }
            }
            command += '"';
            continue;
        }
        command += ' ';
        AppendQuoted(command, arguments[index]);
    }
    return command;
}

std::vector<std::string> SplitWindowsCommandLine(std::string_view commandLine)
{
    std::vector<std::string> arguments;
    std::size_t at = 0;
    const std::size_t size = commandLine.size();

    // The program: literal, up to the closing quote or the first blank.
    std::string program;
    // An empty command line gives one empty program and no other argument.
    if (at < size && commandLine[at] == '"')
    {
        ++at;
        while (at < size && commandLine[at] != '"')
        {
            program += commandLine[at++];
        }
        // A program whose quote never closes runs to the end of the line.
        if (at < size)
        {
            ++at;
        }
    }
    else
    {
        while (at < size && !IsBlank(commandLine[at]))
        {
            program += commandLine[at++];
        }
    }
    arguments.push_back(std::move(program));

    for (;;)
    {
        // Runs of blanks and tabs between arguments are skipped, and trailing ones add no
        // argument.
        while (at < size && IsBlank(commandLine[at]))
        {
            ++at;
        }
        if (at >= size)
        {
            break;
        }
        std::string argument;
        bool quoted = false;
        // While quoted, blanks belong to the argument; an argument whose quote never closes runs
        // to the end.
        while (at < size && (quoted || !IsBlank(commandLine[at])))
        {
            const char byte = commandLine[at];
            if (byte == '\\')
            {
                std::size_t backslashes = 0;
                while (at < size && commandLine[at] == '\\')
                {
                    ++backslashes;
                    ++at;
                }
                // Four backslashes before a quote give two, and the quote then toggles quoting;
                // three give one, and the quote is taken literally.
                if (at < size && commandLine[at] == '"')
                {
                    argument.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1)
                    {
                        argument += '"';
                        ++at;
                    }
                }
                else
                {
                    // Not before a quote, so every backslash is literal: a trailing backslash at
                    // the end of the line stays.
                    argument.append(backslashes, '\\');
                }
                // With an even count the quote is left unread, so the quote branch below handles
                // it.
                continue;
            }
            if (byte == '"')
            {
                ++at;
                if (quoted && at < size && commandLine[at] == '"')
                {
                    // "" inside quotes: a literal quote, and still quoted.
                    argument += '"';
                    ++at;
                    continue;
                }
                // Outside quotes, "" opens and at once closes a quote, adding nothing, so "" on
                // its own is an empty argument.
                quoted = !quoted;
                continue;
            }
            argument += byte;
            ++at;
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

} // namespace Marrowvane
