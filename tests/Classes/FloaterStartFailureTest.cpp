#include "Classes/ShellServices/FloaterControl.h"
#include "Common/AppLogCapture.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

// No floater program stands beside this test program: the start fails with a
// log line and the answer false.
TEST(FloaterStart, FailsCleanlyWithoutTheProgram)
{
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::create_directories(runtime);
    ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
    AppLogCapture log;

    EXPECT_FALSE(floaterShow(false));
    EXPECT_FALSE(floaterIsRunning());
    EXPECT_NE(log.text().find("floater not started:"), std::string::npos) << log.text();
}

}  // namespace
