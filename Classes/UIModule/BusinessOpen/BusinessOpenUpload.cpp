/*
 * Turns the upload's fields into the JSON text that is sent, and maps a picture's file extension
 * to its type code. Texts and numbers are added to one document, whose final form comes from
 * SortedJsonText.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpenUpload.h"

#include "Classes/Common/SortedJsonText.h"

#include <rapidjson/document.h>

std::string BusinessOpenUpload::documentText() const
{
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    const auto text = [&](const char* key, const std::string& value) {
        // StringRef keeps just the pointer to the key, so keys must outlive the document, as the
        // literals below do. The value is copied with its explicit length.
        document.AddMember(rapidjson::StringRef(key), rapidjson::Value(value.c_str(), rapidjson::SizeType(value.size()), allocator), allocator);
    };
    text("backImage", backImage);
    text("backImageType", backImageType);
    text("bindMedium", bindMedium);
    text("certNo", certNo);
    document.AddMember("clientId", rapidjson::Value(clientId), allocator);
    text("custName", custName);
    document.AddMember("foreverFlag", rapidjson::Value(foreverFlag), allocator);
    text("frontImage", frontImage);
    text("frontImageType", frontImageType);
    document.AddMember("gender", rapidjson::Value(gender), allocator);
    text("mobileNo", mobileNo);
    document.AddMember("occupation", rapidjson::Value(occupation), allocator);
    text("signDate", signDate);
    document.AddMember("userId", rapidjson::Value(userId), allocator);
    text("validityPeriod", validityPeriod);
    return SortedJsonText(document);
}

std::string BusinessOpenUpload::pictureTypeCode(const std::string& extension)
{
    // The comparison is exact and includes the dot: ".jpg" gives "01" and ".jpeg" gives "03", but
    // ".PNG" or "png" falls through to the empty string.
    if (extension == ".png")
        return "02";
    if (extension == ".jpg")
        return "01";
    if (extension == ".jpeg")
        return "03";
    if (extension == ".bmp")
        return "04";
    return std::string();
}
