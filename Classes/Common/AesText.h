#pragma once

#include <string>

// Text-level AES-128 for the JSON bodies of the bank side channels.
// key: at least 16 bytes, the first 16 are used. iv: the first 16 bytes are the
// chaining block of modes CBC and CFB (AES::Mode); ECB ignores it. Neither is
// ever logged.

// The text, padded to whole blocks (PKCS#7: a full block when the length is a
// multiple of 16), encrypted and Base64-encoded. "" when the key or iv is short.
std::string EncryptionAES(const std::string& text, const std::string& key, const std::string& iv, int mode);

// The inverse. A last block filled with zeros (its last byte is no padding
// length from 1 to 16) gives the text up to its first zero byte. A cipher
// text that is not whole blocks, whose padding bytes differ, or a short key
// or iv gives "" and logs "AES ERROR": what cannot be decrypted never comes
// back as if it were the plain text.
std::string DecryptionAES(const std::string& text, const std::string& key, const std::string& iv, int mode);
