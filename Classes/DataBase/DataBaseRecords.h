#pragma once

#include <string>
#include <vector>

class CCmdPacket;

// Reads a database made only of texts: an unsigned 16-bit record count, then
// per record `fields` texts (16-bit length and bytes). `records` gets one
// entry of `fields` texts per record, in file order. False, with `records`
// emptied, when the count or a length runs past the data: a damaged file is
// refused as a whole.
bool readTextRecords(CCmdPacket& stream, size_t fields, std::vector<std::vector<std::string>>& records);
