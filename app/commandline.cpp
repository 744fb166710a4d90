/*
 * Sorts the arguments after the program's name into one request and answers it. ReadCommandLine
 * only classifies and writes nothing; AnswerCommandLine calls it, writes the matching text to one
 * of the two streams it was given and returns an exit status, or nullopt when the caller should go
 * on. UsageText serves both the help answer and the mistake answer, so the two cannot drift apart.
 */
#include "app/commandline.h"

#include "app/identity.h"

#include <string_view>

namespace lesson {

namespace {

constexpr std::string_view helpOption = "--help";
constexpr std::string_view versionOption = "--version";

// The result owns its characters, so a mistake text built from it does not depend on how long the
// argument lives.
std::string Quoted(std::string_view argument)
{
    return "'" + std::string(argument) + "'";
}

// Writes all of `text`; false if the stream could not take it.
bool WriteAll(std::FILE *stream, const std::string &text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // fwrite may only have filled the stream's buffer, so a full disk can first show at the flush.
    // fflush stands first in the condition so that it runs even after a short write.
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

} // namespace

CommandLine ReadCommandLine(std::span<const char *const> arguments)
{
    if (arguments.empty())
        return {};
    const std::string_view first = arguments[0];
    if (first != helpOption && first != versionOption) {
        // A lone "-" or anything without a dash is not an option at all.
        const bool option = first.size() > 1 && first.front() == '-';
        return {CommandLineRequest::Mistake,
                (option ? "unknown option " : "unexpected argument ") + Quoted(first)};
    }
    // A valid option followed by anything is still a mistake: "--help x" gives "unexpected
    // argument 'x' after '--help'" and no help on standard output.
    if (arguments.size() > 1)
        return {CommandLineRequest::Mistake,
                "unexpected argument " + Quoted(arguments[1]) + " after " + Quoted(first)};
    return {first == helpOption ? CommandLineRequest::Help : CommandLineRequest::Version, {}};
}

std::string UsageText()
{
    const std::string usage = "Usage: " + std::string(programName) + " [--help | --version]\n";
    return usage + "\n"
                   "Opens the window of the lesson on proportion and inverse proportion: three walkers\n"
                   "on a road between a park and a plaza, their distance-time graph, and a drawing pad\n"
                   "over the graph for the teacher. The window is all there is: the program reads no\n"
                   "files and stores nothing.\n"
                   "\n"
                   "Options:\n"
                   "  --help     show this help and exit\n"
                   "  --version  show the version and exit\n";
}

std::string VersionText()
{
    return std::string(programName) + " " + std::string(version) + "\n" + "Copyright (c) " +
           std::string(copyright) + "\n" + "Licence: " + std::string(licence) + "\n";
}

std::optional<int> AnswerCommandLine(std::span<const char *const> arguments, std::FILE *out, std::FILE *err)
{
    const CommandLine line = ReadCommandLine(arguments);
    switch (line.request) {
    case CommandLineRequest::OpenWindow:
        return std::nullopt;
    case CommandLineRequest::Help:
        return WriteAll(out, UsageText()) ? 0 : 1;
    case CommandLineRequest::Version:
        return WriteAll(out, VersionText()) ? 0 : 1;
    case CommandLineRequest::Mistake:
        // The result of this write is ignored: the status stays 2 even if the message could not be
        // written.
        WriteAll(err, std::string(programName) + ": " + line.mistake + "\n" + UsageText());
        return 2;
    }
    return 2;
}

} // namespace lesson
