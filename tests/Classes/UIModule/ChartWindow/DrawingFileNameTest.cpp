// The name of a chart's drawings below the user's folder and in the server
// copy's address: codes that could leave their folder name nothing.

#include "Classes/UIModule/ChartWindow/DrawingFileName.h"

#include <gtest/gtest.h>

TEST(DrawingFileNameTest, CodesNameTheirDrawingsOrNothing)
{
    struct Case {
        const char* code;
        int key;
        const char* file;
        const char* url;
    };
    const Case cases[] = {
        {"XAUUSD.GOODS", 5, "drawing/XAUUSD.GOODS/draw5", "drawing/XAUUSD.GOODS/draw5"},
        {"Au(T+D).ICBCM", 1, "drawing/Au(T+D).ICBCM/draw1", "drawing/Au%28T%2BD%29.ICBCM/draw1"},
        {"a b?c#d%e&f", 15, "drawing/a b?c#d%e&f/draw15", "drawing/a%20b%3Fc%23d%25e%26f/draw15"},
        {"\xe9\xbb\x84\xe9\x87\x91", 1, "drawing/\xe9\xbb\x84\xe9\x87\x91/draw1", "drawing/%E9%BB%84%E9%87%91/draw1"},
        {"", 1, "", ""},
        {".", 1, "", ""},
        {"..", 1, "", ""},
        {"../../etc", 1, "", ""},
        {"a..b", 1, "", ""},
        {"a/b", 1, "", ""},
        {"a\\b", 1, "", ""},
        {"a\nb", 1, "", ""},
        {"a\x7f", 1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawingFileName::of(c.code, c.key), c.file) << c.code;
        EXPECT_EQ(DrawingFileName::forUrl(c.code, c.key), c.url) << c.code;
    }
}
