/*
 * Checks how an object-store PUT request is signed and addressed. One helper builds a request with
 * fixed credentials, and the cases compare the signature, date, signed text, headers, URL and
 * target check with literal values, so no network is needed.
 */
#include "Classes/NetModule/SignedPut.h"

#include <gtest/gtest.h>

namespace {

// The credentials set here reappear in the expected texts below, so changing one means changing
// these too.
SignedPut target(const std::string& bucket, const std::string& name)
{
    SignedPut put;
    put.accessKeyId = "STS.key";
    put.accessKeySecret = "Jefe";
    put.securityToken = "token-1";
    put.bucket = bucket;
    put.name = name;
    return put;
}

TEST(SignedPutTest, TheSignatureIsHmacSha1InBase64)
{
    // The second HMAC-SHA1 test vector: effcdf6ae5eb2fa2d27416d5f184df9c259a7c79.
    EXPECT_EQ(SignedPut::signature("Jefe", "what do ya want for nothing?"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
}

TEST(SignedPutTest, TheHeadersCarryTheTokenAndSignTypeDateTokenAndTarget)
{
    const SignedPut put = target("charts", "Chartsnapshots/1.png");
    const std::string date = "Thu, 01 Jan 1970 00:00:00 GMT";
    EXPECT_EQ(SignedPut::httpDate(0), date);
    EXPECT_EQ(SignedPut::httpDate(1797305400), "Tue, 15 Dec 2026 03:30:00 GMT");
    const std::string text = "PUT\nimage/png\n" + date + "\nx-qstore-security-token:token-1\n/charts/Chartsnapshots/1.png";
    EXPECT_EQ(put.stringToSign("image/png", date), text);
    // Time 0 gives the date already placed in the signed text, so the expected signature matches.
    // Comparing vectors fixes the order of the headers as well as their content.
    EXPECT_EQ(put.headers("image/png", 0),
              (std::vector<std::string>{"Content-Type: image/png", "Date: " + date,
                                        "x-qstore-security-token: token-1",
                                        "Authorization: QSIG STS.key:" + SignedPut::signature("Jefe", text)}));
    EXPECT_EQ(put.url("https://store.example/"), "https://store.example/charts/Chartsnapshots/1.png");
}

TEST(SignedPutTest, OnlyPlainBucketAndObjectNamesGoIntoTheRequestLine)
{
    // The first two rows pass; the others each spoil one part, such as an empty name, a slash in
    // the bucket, a dot segment or a percent escape.
    const struct {
        const char* bucket;
        const char* name;
        bool safe;
    } cases[] = {
        {"charts", "Chartsnapshots/1.png", true},
        {"charts-2", "a_b/c-d/e.f.png", true},
        {"", "1.png", false},
        {"charts", "", false},
        {"char/ts", "1.png", false},
        {"charts", "../1.png", false},
        {"charts", "a/../1.png", false},
        {"charts", "a//1.png", false},
        {"charts", "/1.png", false},
        {"charts", "a/", false},
        {"charts", "a b.png", false},
        {"charts", "a?x=1", false},
        {"charts", "a%2F.png", false},
        {"..", "1.png", false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(target(item.bucket, item.name).isSafeTarget(), item.safe) << item.bucket << " " << item.name;
}

}  // namespace
