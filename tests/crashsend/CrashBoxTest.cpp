#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs the box program with the arguments, its standard error into a file;
// its exit status, -1 when it did not end normally.
int runCrashBox(std::vector<std::string> arguments, const std::string& errors)
{
    arguments.insert(arguments.begin(), CRASHBOX_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int started = posix_spawn(&child, CRASHBOX_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tests run headless: the box takes its answer at once and its text
// goes to the standard error.
TEST(CrashBox, HeadlessBoxTellsAndEnds)
{
    ASSERT_STREQ(std::getenv("QUORVAN_HEADLESS"), "1");
    TempFolder folder;
    const std::string errors = folder.path("errors");
    EXPECT_EQ(runCrashBox({"The program stopped working.", "Unknown error"}, errors), 0);
    EXPECT_NE(readWholeFile(errors).find("Unknown error: The program stopped working."), std::string::npos);
    EXPECT_EQ(runCrashBox({"only the text"}, errors), 2);
    EXPECT_EQ(runCrashBox({}, errors), 2);
}

}  // namespace
