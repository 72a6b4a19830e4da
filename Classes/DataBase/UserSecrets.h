#pragma once

#include <string>

// Seals the secrets that the program remembers for the user (stored sign-in
// names and passwords) under a random key of this user's own, kept in the
// file "credential.key" of the writable folder, readable by the user alone
// and made the first time a secret is sealed. A sealed text is AES-128 in
// CBC mode with a fresh random chaining block, followed by an AES-CMAC under
// a second key from the same file over all of it and over a check of the
// first key, so that a wrong, missing or damaged key or sealed text is always
// found out: it opens as nothing, never as other text.
class UserSecrets {
public:
    // The bytes to store for the text; an empty text gives an empty result.
    // False (and an empty result) when no key could be read or made.
    static bool seal(const std::string& text, std::string& sealed);
    // The text that seal was given; an empty sealed value gives "". False
    // (and an empty text) when the key file is missing or damaged or the
    // sealed bytes were not made under it.
    static bool open(const std::string& sealed, std::string& text);

    // The same as text (Base64 of the sealed bytes), for documents that hold
    // texts: "" when the text is empty or cannot be sealed.
    static std::string sealText(const std::string& text);
    // The text of a sealed text; false (and "") as open says.
    static bool openText(const std::string& sealed, std::string& text);

    // The key file's path.
    static std::string keyFilePath();
};
