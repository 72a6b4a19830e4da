#include "WidgetFixture.h"

#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// Cases that keep process-wide state past their end, as an owner keeps its
// popup or overlay, each with a fixture that resets it and one that does
// not; and a case that does nothing, to run after them. They run only in a
// program of their own, started by the test below.
namespace {

void keepAPopupShown(engine::Scene* scene)
{
    PopuPanelBase* popup = PopuPanelBase::create(engine::Color3B(1, 2, 3), engine::Size(200, 100), false);
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    popup->retain();
    popup->showPanel();
}

void keepTheOverlayLoading()
{
    const std::string folder = ResourcesMgr::sheetFolder(Quorvan::UIScale);
    ASSERT_TRUE(PackEnvironment::resources().initSpriteFrame(folder + "loading.plist", folder + "loading.png"));
    AnimationMgr::loadAnimations();
    WaitingView* overlay = WaitingView::getInstance();
    overlay->retain();
    overlay->showLoading(5, true);
}

// A socket listening on a port of the system's choice, never closed.
void keepAPeerListening()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 1), 0);
}

class Resetting : public WidgetTest {};

// Leaves out the widget fixture's reset.
class Forgetting : public WidgetTest {
protected:
    void TearDown() override
    {
        EventBaseNode::setHoveredNode(nullptr);
        SpriteTest::TearDown();
    }
};

TEST_F(Resetting, DISABLED_Popup) { keepAPopupShown(scene); }
TEST_F(Resetting, DISABLED_Overlay) { keepTheOverlayLoading(); }
TEST_F(Forgetting, DISABLED_Popup) { keepAPopupShown(scene); }
TEST_F(Forgetting, DISABLED_Overlay) { keepTheOverlayLoading(); }
TEST_F(Forgetting, DISABLED_Peer) { keepAPeerListening(); }
TEST(After, DISABLED_Nothing) {}

struct ChildRun {
    int status = -1;
    std::string output;
};

// This program with only the case, then the one that does nothing.
ChildRun runAfter(const std::string& leaving)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ChildRun run;
    if (length <= 0)
        return run;
    const std::string command = std::string(self, size_t(length)) +
                                " --gtest_also_run_disabled_tests --gtest_shuffle=0 --gtest_repeat=1 --gtest_filter=" +
                                leaving + ":After.DISABLED_Nothing 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, read);
    run.status = pclose(pipe);
    return run;
}

struct Leaving {
    const char* state;
    const char* what;
    // Whether the widget fixture resets it (a socket is closed by its owner).
    bool reset;
};

class LeftoversTest : public ::testing::TestWithParam<Leaving> {};

// A fixture that leaves the state fails the next case, naming it; the
// widget fixture's reset clears it and the next case passes.
TEST_P(LeftoversTest, TheNextCaseFailsWhenTheFixtureDoesNotReset)
{
    const Leaving& leaving = GetParam();
    const ChildRun forgot = runAfter(std::string("Forgetting.DISABLED_") + leaving.state);
    EXPECT_NE(forgot.status, 0) << forgot.output;
    EXPECT_NE(forgot.output.find(std::string("[       OK ] Forgetting.DISABLED_") + leaving.state), std::string::npos)
        << forgot.output;
    EXPECT_NE(forgot.output.find("[  FAILED  ] After.DISABLED_Nothing"), std::string::npos) << forgot.output;
    EXPECT_NE(forgot.output.find(std::string("an earlier case of this program left ") + leaving.what),
              std::string::npos)
        << forgot.output;

    if (!leaving.reset)
        return;
    const ChildRun reset = runAfter(std::string("Resetting.DISABLED_") + leaving.state);
    EXPECT_EQ(reset.status, 0) << reset.output;
    EXPECT_NE(reset.output.find("[       OK ] After.DISABLED_Nothing"), std::string::npos) << reset.output;
}

INSTANTIATE_TEST_SUITE_P(States, LeftoversTest,
                         ::testing::Values(Leaving{"Popup", "a popup shown (PopuPanelBase)", true},
                                           Leaving{"Overlay", "the loading overlay showing", true},
                                           Leaving{"Peer", "a peer listening on port ", false}),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return std::string(info.param.state); });

}  // namespace
