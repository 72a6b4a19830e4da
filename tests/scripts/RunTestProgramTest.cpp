// The runner of one test program (cmake/RunTestProgram.sh) on this program:
// a case that fails on purpose is reported by name with the seed of the run
// and the lines that replay it.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// The path of the running test binary, from the link the kernel keeps at /proc/self/exe; empty if
// that cannot be read.
std::string thisProgram()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink writes no terminating zero, so the string is built from the returned length.
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

// Run only by the test below.
TEST(RunnerTarget, DISABLED_FailsOnPurpose) { ADD_FAILURE() << "failed on purpose"; }
TEST(RunnerTarget, DISABLED_Passes) {}

TEST(RunTestProgram, AFailingCaseIsNamedWithTheSeedOfItsRun)
{
    TempFolder folder;
    // Runs this same binary again through the runner; the flag lets in the two targets, whose
    // DISABLED_ prefix keeps them out of an ordinary run. popen passes the line to a shell, so the
    // quotes keep the asterisk from being expanded.
    const std::string command = std::string("sh ") + RUN_TEST_PROGRAM + " " + thisProgram() + " " +
                                folder.path("runner.log") +
                                " --gtest_also_run_disabled_tests --gtest_filter='RunnerTarget.*' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    const std::string announced = "shuffled with seed ";
    const size_t at = output.find(announced);
    ASSERT_NE(at, std::string::npos) << output;
    // The seed is the text up to the next comma: with the announcement at 10, its 19 characters
    // and a comma at 34, the five characters from 29 on.
    const std::string seed = output.substr(at + announced.size(), output.find(',', at) - at - announced.size());
    EXPECT_NE(output.find("failed with seed " + seed + ":\n    RunnerTarget.DISABLED_FailsOnPurpose\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("failed on purpose"), std::string::npos) << output;
    // The four spaces are the indent of a failure entry, so a gtest progress line, with one space
    // before the name, does not match.
    EXPECT_EQ(output.find("    RunnerTarget.DISABLED_Passes"), std::string::npos) << output;
    EXPECT_NE(output.find("--gtest_shuffle --gtest_random_seed=" + seed + " --gtest_repeat=2"), std::string::npos)
        << output;
    EXPECT_NE(output.find("--gtest_filter=RunnerTarget.DISABLED_FailsOnPurpose"), std::string::npos) << output;
}

}  // namespace
