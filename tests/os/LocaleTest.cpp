/*
 * Checks that the user's locale name comes from LC_ALL, then LC_MESSAGES, then LANG, and is "C"
 * when none of them is set.
 */
#include "os/Locale.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

TEST(Locale, UserLocaleFollowsTheEnvironmentsOrder)
{
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    // An empty value counts as unset: the third row passes over two empty ones and takes LANG.
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "zh_CN.UTF-8", "de_DE.UTF-8"},
        {nullptr, "fr_FR.UTF-8", "zh_CN.UTF-8", "fr_FR.UTF-8"},
        {"", "", "zh_CN.UTF-8", "zh_CN.UTF-8"},
        {nullptr, nullptr, nullptr, "C"},
    };
    for (const Case& c : cases) {
        ScopedEnv all("LC_ALL", c.all);
        ScopedEnv messages("LC_MESSAGES", c.messages);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(os::userLocaleName(), c.expected);
    }
}

}  // namespace
