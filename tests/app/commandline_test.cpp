// The program's command line, read and answered without a toolkit.

#include "app/commandline.h"
#include "app/identity.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using lesson::CommandLineRequest;

struct Case {
    std::vector<const char *> arguments;
    CommandLineRequest request;
    // For a mistake, the message that names what is wrong.
    std::string mistake;
};

// Names the case by its arguments in test reports.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << "{";
    for (const char *argument : c.arguments)
        *out << " '" << argument << "'";
    *out << " }";
}

class ReadCommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(ReadCommandLineTest, TellsWhatTheArgumentsAskFor)
{
    const Case &c = GetParam();
    const lesson::CommandLine line = lesson::ReadCommandLine(c.arguments);
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.mistake, c.mistake);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ReadCommandLineTest,
    testing::Values(
        Case{{}, CommandLineRequest::OpenWindow, ""}, Case{{"--help"}, CommandLineRequest::Help, ""},
        Case{{"--version"}, CommandLineRequest::Version, ""},
        // Qt's own options are unknown here: none of them may reach the toolkit.
        Case{{"-platform", "offscreen"}, CommandLineRequest::Mistake, "unknown option '-platform'"},
        Case{{"-style=windows"}, CommandLineRequest::Mistake, "unknown option '-style=windows'"},
        Case{{"--bogus"}, CommandLineRequest::Mistake, "unknown option '--bogus'"},
        Case{{"-h"}, CommandLineRequest::Mistake, "unknown option '-h'"},
        // No abbreviations, no values, no other case.
        Case{{"--hel"}, CommandLineRequest::Mistake, "unknown option '--hel'"},
        Case{{"--help=yes"}, CommandLineRequest::Mistake, "unknown option '--help=yes'"},
        Case{{"--HELP"}, CommandLineRequest::Mistake, "unknown option '--HELP'"},
        Case{{"lesson.txt"}, CommandLineRequest::Mistake, "unexpected argument 'lesson.txt'"},
        Case{{"-"}, CommandLineRequest::Mistake, "unexpected argument '-'"},
        Case{{""}, CommandLineRequest::Mistake, "unexpected argument ''"},
        Case{{"--"}, CommandLineRequest::Mistake, "unknown option '--'"},
        // An answer stands alone.
        Case{{"--help", "--version"},
             CommandLineRequest::Mistake,
             "unexpected argument '--version' after '--help'"},
        Case{{"--version", "x"}, CommandLineRequest::Mistake, "unexpected argument 'x' after '--version'"},
        Case{{"--bogus", "--help"}, CommandLineRequest::Mistake, "unknown option '--bogus'"}));

// What one answer wrote to standard output and standard error, and its status.
struct Answer {
    std::optional<int> status;
    std::string out, err;
};

std::string ReadBack(std::FILE *file)
{
    std::string text;
    std::rewind(file);
    char buffer[256];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, n);
    return text;
}

Answer AnswerOf(std::vector<const char *> arguments)
{
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    Answer answer;
    answer.status = lesson::AnswerCommandLine(arguments, out, err);
    answer.out = ReadBack(out);
    answer.err = ReadBack(err);
    std::fclose(out);
    std::fclose(err);
    return answer;
}

TEST(AnswerCommandLineTest, NoArgumentOpensTheWindowAndWritesNothing)
{
    const Answer a = AnswerOf({});
    EXPECT_FALSE(a.status.has_value());
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, "");
}

TEST(AnswerCommandLineTest, HelpGoesToStandardOutputWithStatusZero)
{
    const Answer a = AnswerOf({"--help"});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, lesson::UsageText());
    EXPECT_EQ(a.err, "");
    EXPECT_EQ(a.out.rfind("Usage: proportion-lesson [--help | --version]\n", 0), 0u) << a.out;
    EXPECT_NE(a.out.find("  --help "), std::string::npos);
    EXPECT_NE(a.out.find("  --version "), std::string::npos);
}

TEST(AnswerCommandLineTest, VersionNamesTheProgramItsVersionAndLicence)
{
    const Answer a = AnswerOf({"--version"});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.err, "");
    EXPECT_EQ(a.out.substr(0, a.out.find('\n')), "proportion-lesson " + std::string(lesson::version));
    EXPECT_NE(a.out.find("Licence: MIT\n"), std::string::npos) << a.out;
}

TEST(AnswerCommandLineTest, MistakeGoesToStandardErrorWithTheUsageAndStatusTwo)
{
    const Answer a = AnswerOf({"--bogus"});
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, "proportion-lesson: unknown option '--bogus'\n" + lesson::UsageText());
}

// An answer that cannot be written is not a success: a script reading the version from a
// full disk must not take an empty line for it.
TEST(AnswerCommandLineTest, AnswerThatCannotBeWrittenEndsWithStatusOne)
{
    std::FILE *full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    for (const char *option : {"--help", "--version"}) {
        const std::vector<const char *> arguments = {option};
        EXPECT_EQ(lesson::AnswerCommandLine(arguments, full, stderr), 1) << option;
        std::clearerr(full);
    }
    std::fclose(full);
}

} // namespace
