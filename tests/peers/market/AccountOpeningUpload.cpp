/*
 * Checks an account opening form that arrives as JSON text and takes the mobile number,
 * certificate number and name from it. The checks run from the outside in: the object and its
 * member count, the type of each member, then the values. Each stage relies on the one before, and
 * the first failure ends the reading with its reason in the error text.
 */
#include "peers/market/AccountOpeningUpload.h"

#include <rapidjson/document.h>

#include <cctype>
#include <cstring>

namespace peers {

namespace {

const char* const kTexts[] = {"backImage", "backImageType", "bindMedium", "certNo",   "custName",       "frontImage",
                              "frontImageType", "mobileNo", "signDate",   "validityPeriod"};
const char* const kNumbers[] = {"clientId", "foreverFlag", "gender", "occupation", "userId"};

// Walks the text once and counts the '=' signs. Any other character after the first '=' fails, so
// padding can only stand at the end, and at most two signs are allowed: "QUI=" passes, "QU=I" does
// not. Empty text fails too.
bool isBase64(const std::string& text)
{
    if (text.empty() || text.size() % 4 != 0)
        return false;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding != 0 || !(std::isalnum(c) || c == '+' || c == '/'))
            return false;
    }
    return padding <= 2;
}

// Checks the shape only: ten characters, dashes at positions 4 and 7, digits elsewhere. Month and
// day are not compared with a calendar.
bool isDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

bool isTypeCode(const std::string& text)
{
    return text == "01" || text == "02" || text == "03" || text == "04";
}

}  // namespace

bool AccountOpeningUpload::read(const std::string& documentText, AccountOpeningUpload& out, std::string& error)
{
    rapidjson::Document json;
    json.Parse(documentText.c_str(), documentText.size());
    if (json.HasParseError() || !json.IsObject()) {
        error = "no JSON object";
        return false;
    }
    // With the count fixed here and every expected key looked up below, neither an unknown nor a
    // repeated member can get through.
    if (json.MemberCount() != std::size(kTexts) + std::size(kNumbers)) {
        error = "not the fifteen members";
        return false;
    }
    for (const char* key : kTexts) {
        if (!json.HasMember(key) || !json[key].IsString()) {
            error = std::string("no text ") + key;
            return false;
        }
    }
    for (const char* key : kNumbers) {
        if (!json.HasMember(key) || !json[key].IsInt64()) {
            error = std::string("no whole number ") + key;
            return false;
        }
    }
    // These two read without checking the type, so they may only be used after both loops above
    // have passed.
    const auto text = [&json](const char* key) { return std::string(json[key].GetString(), json[key].GetStringLength()); };
    const auto number = [&json](const char* key) { return json[key].GetInt64(); };
    if (!isBase64(text("frontImage")) || !isBase64(text("backImage"))) {
        error = "a picture is no Base64";
        return false;
    }
    if (!isTypeCode(text("frontImageType")) || !isTypeCode(text("backImageType"))) {
        error = "unknown picture type";
        return false;
    }
    const int64_t forever = number("foreverFlag");
    if ((forever != 0 && forever != 1) || (number("gender") != 1 && number("gender") != 2) ||
        number("occupation") < 1 || number("occupation") > 13) {
        error = "a choice out of range";
        return false;
    }
    // A certificate that holds forever must carry the one fixed end date; with the flag at 0 any
    // date of the right shape will do.
    if (!isDate(text("signDate")) || !isDate(text("validityPeriod")) ||
        (forever == 1 && text("validityPeriod") != "9999-12-30")) {
        error = "a date is wrong";
        return false;
    }
    if (text("bindMedium").empty() || text("certNo").empty() || text("custName").empty() || text("mobileNo").empty()) {
        error = "an empty row";
        return false;
    }
    // Written only after the last check, so a refused upload leaves the caller's object as it was.
    out.mobileNo = text("mobileNo");
    out.certNo = text("certNo");
    out.custName = text("custName");
    return true;
}

}  // namespace peers
