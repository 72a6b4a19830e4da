/*
 * Checks how a dotted file name turns into a download address and a place in the cache. fromName
 * takes exactly five non-empty fields; buildUrl then joins the configured base, the encoded code,
 * a number and the first field, and sets the cache name that cachePath uses. Names and codes end
 * up in paths, so separators and double dots are refused.
 */
#include "Classes/UIModule/ChartWindow/HistoryFileInfo.h"

#include "Classes/DataBase/ConfigDataBase.h"
#include "TestPane.h"
#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(HistoryFileInfo, AddressAndCacheNameOfAFiveFieldName)
{
    ConfigDataBase::setHistoryFileOss("http://127.0.0.1:8080/h/");
    HistoryFileInfo info;
    ASSERT_TRUE(HistoryFileInfo::fromName("abc.7.1700000000.1700086400.12", info));
    EXPECT_EQ(info.name, "abc");
    EXPECT_EQ(info.number, 7);
    EXPECT_EQ(info.firstTime, 1700000000);
    EXPECT_EQ(info.lastTime, 1700086400);
    EXPECT_EQ(info.sequence, 12);
    EXPECT_EQ(info.attempts, 0);
    EXPECT_FALSE(info.loaded);
    info.buildUrl("Au(T+D).ICBCM", 1, true);
    EXPECT_EQ(info.url, "http://127.0.0.1:8080/h/Au(T%2BD).ICBCM/1/abc");
    EXPECT_EQ(info.cacheName, "abc.7");
    EXPECT_TRUE(info.newest);

    // Every "+" is encoded; empty parts do not count.
    ASSERT_TRUE(HistoryFileInfo::fromName(".x.3.5.6.-2.", info));
    info.buildUrl("A+B+C.SH", 22, false);
    EXPECT_EQ(info.url, "http://127.0.0.1:8080/h/A%2BB%2BC.SH/22/x");
    EXPECT_EQ(info.cacheName, "x.3");
    EXPECT_EQ(info.sequence, -2);
    EXPECT_FALSE(info.newest);

    // A time after 2038 keeps its 32 bits.
    ASSERT_TRUE(HistoryFileInfo::fromName("y.1.3000000000.3000000060.1", info));
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so the comparison is made
    // on the unsigned form.
    EXPECT_EQ(uint32_t(info.firstTime), 3000000000u);
}

TEST(HistoryFileInfo, NamesThatAreRefused)
{
    // The last name would have five fields once its empty part is dropped; it is the double dot
    // that rules it out.
    for (const char* name : {"abc.7.1700000000.1700086400", "abc.7.1.2.3.4", "", "....", "a/b.1.2.3.4",
                             "../x.1.2.3.4", "x.1.2.3.4/..", "a\\b.1.2.3.4", "a..1.2.3.4"}) {
        HistoryFileInfo info;
        EXPECT_FALSE(HistoryFileInfo::fromName(name, info)) << name;
    }
    EXPECT_TRUE(HistoryFileInfo::isSafePathPart("Au(T+D).ICBCM"));
    for (const char* code : {"", "..", "a/b.SH", "a\\b.SH", "..SH"})
        EXPECT_FALSE(HistoryFileInfo::isSafePathPart(code)) << code;
}

TEST(HistoryFileInfo, ACodeThatCouldLeaveTheCacheFolderHasNoCachePath)
{
    TestPane pane;
    HistoryFileInfo info;
    ASSERT_TRUE(HistoryFileInfo::fromName("abc.7.1700000000.1700086400.12", info));
    info.buildUrl("Au(T+D).ICBCM", 1, false);
    pane.store.setCode("Au(T+D).ICBCM");
    EXPECT_EQ(pane.history.cachePath(info),
              engine::FileUtils::getInstance()->getWritablePath() + "hCache/Au(T+D).ICBCM/abc.7");
    // The info stays the same good one throughout, so the empty path is due to the store's code
    // alone.
    for (const char* code : {"../b.SH", "a/b.SH", "a\\b.SH", ""}) {
        pane.store.setCode(code);
        EXPECT_EQ(pane.history.cachePath(info), "") << code;
    }
}

} // namespace
