/*
 * Tests the process-wide settings object, the broadcast of a skin change, and the starting of
 * other programs. A skin change first stores the number in the settings and then calls the live
 * skinned objects, which read it back from there. Objects join that round by existing and leave it
 * by being destroyed, even in the middle of a broadcast. Started programs remain as ended
 * processes until they are collected, which the last tests follow through /proc.
 */
#include "floater/data/QuorvanData.h"
#include "floater/data/SkinBase.h"
#include "os/FileIO.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives a second object that still has the start values, whatever the singleton holds by then.
class FreshData : public QuorvanData {};

// Puts the process-wide settings back to their start values around each test.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        // The values come from a new object, so a changed default needs no change here.
        const FreshData fresh;
        QuorvanData* data = QuorvanData::getInstance();
        data->setSkin(fresh.getSkin());
        data->setInverseColor(fresh.getInverseColor());
        data->setLanguage(fresh.getLanguage());
        data->setNewsPopupEnabled(fresh.isNewsPopupEnabled());
    }
};

TEST_F(SettingsTest, StartWithTheDarkSkinChineseAndNewsPopupsOn)
{
    const FreshData data;
    EXPECT_EQ(data.getSkin(), 0);
    EXPECT_FALSE(data.getInverseColor());
    EXPECT_EQ(data.getLanguage(), 1);
    EXPECT_TRUE(data.isNewsPopupEnabled());
}

TEST_F(SettingsTest, SettersStoreTheirValues)
{
    QuorvanData* data = QuorvanData::getInstance();
    data->setSkin(1);
    data->setInverseColor(true);
    data->setLanguage(2);
    data->setNewsPopupEnabled(false);
    EXPECT_EQ(data->getSkin(), 1);
    EXPECT_TRUE(data->getInverseColor());
    EXPECT_EQ(data->getLanguage(), 2);
    EXPECT_FALSE(data->isNewsPopupEnabled());
}

// Records its skin calls.
class SkinnedThing : public SkinBase {
public:
    // Keeps a reference to the list, so the list must be declared before the object and outlive
    // it.
    SkinnedThing(std::vector<std::string>& calls, std::string name) : m_calls(calls), m_name(std::move(name)) {}
    // Reads the skin at the moment of the call, so the recorded number proves it was stored before
    // the round began.
    void applySkin() override { m_calls.push_back(m_name + ":" + std::to_string(QuorvanData::getInstance()->getSkin())); }

private:
    std::vector<std::string>& m_calls;
    std::string m_name;
};

// Destroys another skinned object when its own skin call comes.
class KillingThing : public SkinnedThing {
public:
    using SkinnedThing::SkinnedThing;
    void applySkin() override
    {
        SkinnedThing::applySkin();
        // Does nothing in a second round, when the victim is already gone.
        victim.reset();
    }
    std::unique_ptr<SkinnedThing> victim;
};

TEST_F(SettingsTest, ASkinChangeWithNothingSkinnedOnlyStoresTheSkin)
{
    applySkinToAll(1);
    EXPECT_EQ(QuorvanData::getInstance()->getSkin(), 1);
}

TEST_F(SettingsTest, ASkinChangeReachesEveryLiveObjectOnceWithTheNewSkinStored)
{
    std::vector<std::string> calls;
    SkinnedThing window(calls, "window");
    // A copied object has to join the round by itself; that is why "window:1" is expected twice.
    SkinnedThing copy(window);
    {
        // Destroyed before the change, so its name must not turn up in the calls.
        SkinnedThing gone(calls, "gone");
    }
    applySkinToAll(1);
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"window:1", "window:1"}));
}

TEST_F(SettingsTest, AnObjectDestroyedByAnotherSkinCallIsNotCalled)
{
    std::vector<std::string> calls;
    KillingThing first(calls, "first");
    KillingThing second(calls, "second");
    first.victim = std::make_unique<SkinnedThing>(calls, "victim");
    second.victim = std::make_unique<SkinnedThing>(calls, "victim");
    applySkinToAll(1);
    // Whichever of the two runs first destroys its victim; the other
    // victim may have run before its killer. Never a call after destruction.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "first:1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second:1"), 1);
    // The order of the round is left open: each victim is called once if it comes before its
    // killer and otherwise not at all, which gives 0 to 2 calls.
    EXPECT_LE(std::count(calls.begin(), calls.end(), "victim:1"), 2);
    calls.clear();
    applySkinToAll(0);
    // Both victims are gone by now, so only the two killers answer.
    EXPECT_EQ(calls.size(), 2u);
}

// Polls about once a millisecond for at least five seconds, then asks one last time, so a
// condition met during the final sleep still counts.
bool waitFor(const std::function<bool()>& done)
{
    for (int round = 0; round < 5000; ++round) {
        if (done())
            return true;
        usleep(1000);
    }
    return done();
}

char processState(pid_t process)
{
    // The line reads: number, program name in brackets, state. The name may itself hold blanks and
    // brackets, so the state is taken two characters after the last closing bracket: "12 (a) b) Z"
    // gives Z. A zero character means that the process has no entry or the line is too short.
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos || line.rfind(')') + 2 >= line.size())
        return '\0';
    return line[line.rfind(')') + 2];
}

TEST(StartProgram, PassesEachArgumentWholeAlsoWithBlanks)
{
    TempFolder folder;
    const std::string made = folder.path("folder with blank/made by touch");
    std::filesystem::create_directories(folder.path("folder with blank"));
    const pid_t process = QuorvanData::getInstance()->startProgram({"touch", made});
    ASSERT_GT(process, 0);
    EXPECT_TRUE(waitFor([&] { return os::pathKind(made) == os::PathKind::File; }));
    // Had the path been split at its blanks, touch would have made a file with this shorter name.
    EXPECT_EQ(os::pathKind(folder.path("folder")), os::PathKind::Missing);
}

TEST(StartProgram, CollectsEndedProgramsAndIgnoresOnesThatCannotStart)
{
    QuorvanData* data = QuorvanData::getInstance();
    const pid_t process = data->startProgram({"true"});
    ASSERT_GT(process, 0);
    // Z marks a process that has ended but not been waited for. Waiting for that state first makes
    // sure there is something to collect.
    ASSERT_TRUE(waitFor([&] { return processState(process) == 'Z'; }));
    data->collectEndedPrograms();
    // Once collected, the process has no entry in /proc any more.
    EXPECT_EQ(processState(process), '\0');
    // The caller learns of the failed start itself, instead of getting the number of a child that
    // ends at once. An empty command gives the same -1.
    EXPECT_EQ(data->startProgram({"/nonexistent/Quorvan"}), -1);
    EXPECT_EQ(data->startProgram({}), -1);
}

}  // namespace
