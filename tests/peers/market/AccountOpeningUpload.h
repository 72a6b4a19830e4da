#pragma once

#include <string>

namespace peers {

// The second-class account upload as the bank's side channel checks it: a
// JSON object with exactly the fifteen members of the form, of their types,
// the pictures valid Base64 of a known type code ("01" to "04"), the choices
// in range and the dates "YYYY-MM-DD".
struct AccountOpeningUpload {
    std::string mobileNo;
    std::string certNo;
    std::string custName;

    // The upload read from the document text; false with why in `error`.
    static bool read(const std::string& documentText, AccountOpeningUpload& out, std::string& error);
};

}  // namespace peers
