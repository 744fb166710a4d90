#pragma once
// The program's command line. With no argument the lesson's window opens; --help and
// --version answer on standard output and end without a window; anything else is a mistake
// in the command, answered with the usage on standard error. No argument ever reaches the
// toolkit.

#include <cstdio>
#include <optional>
#include <span>
#include <string>

namespace lesson {

enum class CommandLineRequest { OpenWindow, Help, Version, Mistake };

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::OpenWindow;
    // For a mistake: what is wrong, naming the argument at fault.
    std::string mistake;
};

// The arguments after the program's name: none, or exactly one of --help and --version.
CommandLine ReadCommandLine(std::span<const char *const> arguments);

std::string UsageText();
std::string VersionText();

// Status 0 after help or the version, 2 after a mistake, 1 if the answer could not be
// written (a full disk, a closed output); nullopt when the window is to open.
std::optional<int> AnswerCommandLine(std::span<const char *const> arguments, std::FILE *out, std::FILE *err);

} // namespace lesson
