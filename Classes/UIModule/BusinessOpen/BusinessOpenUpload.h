#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the second-class account form sends to the bank's side channel in
// one document: the personal data, the identity document's dates and the
// two pictures of the identity card (Base64 text). The members are written
// in the byte order of their names, ids and choices as whole numbers.
struct BusinessOpenUpload {
    // The validity of a document that never expires.
    static constexpr const char* kForever = "9999-12-30";
    // The longest Base64 text of one picture (files up to 384000 bytes).
    static constexpr size_t kMaxPictureText = 512000;

    std::string backImage;
    std::string backImageType;
    std::string bindMedium;
    std::string certNo;
    int64_t clientId = 0;
    std::string custName;
    int foreverFlag = 0;
    std::string frontImage;
    std::string frontImageType;
    // 1 male, 2 female.
    int gender = 1;
    std::string mobileNo;
    // 1 to 13.
    int occupation = 1;
    std::string signDate;
    uint64_t userId = 0;
    std::string validityPeriod;

    std::string documentText() const;
    // The bank's code of a picture's lower-case extension (".png" "02",
    // ".jpg" "01", ".jpeg" "03", ".bmp" "04"); empty for any other.
    static std::string pictureTypeCode(const std::string& extension);
};
