/*
 * Feeds argument lists to readStartArguments and compares the two start values it leaves in the
 * user data with the ones expected. Each list opens with the program's path, as a real command
 * line does.
 */
#include "proj.win32/ProgramEntry.h"

#include "Classes/DataBase/UserData.h"

#include <gtest/gtest.h>

namespace {

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* favorite;
    const char* news;
};
// Found by GoogleTest through the argument's type, so a failure shows the case's name instead of
// the struct's bytes.
void PrintTo(const ArgumentsCase& c, std::ostream* out) { *out << c.name; }

class StartArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(StartArguments, StoreWhatTheSwitchesName)
{
    // One instance serves all cases, so both values are reset first; otherwise one stored by an
    // earlier case could pass for this one's.
    UserData* user = UserData::getInstance();
    user->setStartFavorite("");
    user->setStartNews("");
    readStartArguments(GetParam().arguments);
    EXPECT_EQ(user->getStartFavorite(), GetParam().favorite);
    EXPECT_EQ(user->getStartNews(), GetParam().news);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartArguments,
    testing::Values(
        ArgumentsCase{"both", {"/opt/Quorvan", "-favorite", "XAUUSD.GOODS", "-news", "4711"}, "XAUUSD.GOODS", "4711"},
        ArgumentsCase{"switchLast", {"/opt/Quorvan", "-news", "4711", "-favorite"}, "", "4711"},
        ArgumentsCase{"capitals", {"/opt/Quorvan", "-FAVORITE", "XAUUSD.GOODS", "-News", "1"}, "", ""},
        // A value is taken as it stands, even when it looks like a switch.
        ArgumentsCase{"valueLikeSwitch", {"/opt/Quorvan", "-favorite", "-news", "7"}, "-news", ""},
        ArgumentsCase{"others", {"/opt/Quorvan", "--favorite", "A", "x", "-news", "Id 9"}, "", "Id 9"}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

}  // namespace
