// speak's command line as a user types it: options, "--" before a text that
// begins with "-", and a text given one way only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/speak/command_line.h"

TEST(CommandLine, DoubleDashEndsTheOptionsAndATextIsGivenOneWay) {
    const struct Row {
        const char* what;
        std::vector<const char*> args;
        bool taken;
        std::vector<std::string> words = {};
        std::string output = "speak.wav";
        std::string error = "";
    } rows[] = {
        {"a text after --",
         {"-o", "x.wav", "--", "-5 \u062F\u0631\u062C\u0647"},
         true,
         {"-5 \u062F\u0631\u062C\u0647"},
         "x.wav"},
        {"options after -- are words", {"--", "-o", "--xml", "--"}, true, {"-o", "--xml", "--"}},
        {"words before and after --", {"a", "--", "-b"}, true, {"a", "-b"}},
        {"-- alone: standard input", {"--"}, true, {}},
        {"- after --: standard input", {"--", "-"}, true, {"-"}},
        {"-- as the value of -o", {"-o", "--", "x"}, true, {"x"}, "--"},
        {"a text that begins with - without --", {"-5"}, false, {}, "speak.wav", "unknown option -5"},
        {"-f with words",
         {"-f", "in.txt", "extra words"},
         false,
         {},
         "speak.wav",
         "the text is given both with -f and on the command line"},
        {"-f with words after --",
         {"-f", "in.txt", "--", "-x"},
         false,
         {},
         "speak.wav",
         "the text is given both with -f and on the command line"},
        {"-f with - for standard input", {"-f", "in.txt", "-"}, false, {}, "speak.wav", "given both with -f"},
        {"-f alone", {"-f", "in.txt"}, true, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<const char*> argv {"speak"};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        speak::CommandLine line;
        std::string error;
        EXPECT_EQ(speak::ReadCommandLine(static_cast<int>(argv.size()), argv.data(), line, error), r.taken) << error;
        if (!r.taken) {
            EXPECT_NE(error.find(r.error), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(line.words, r.words);
        EXPECT_EQ(line.output, r.output);
        EXPECT_FALSE(line.xml) << "no option after --";
    }
}
