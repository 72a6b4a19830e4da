#pragma once

#include "tools/sheetpacker/SheetPacker.h"

#include <string>

// PNG files in and out, as straight-alpha RGBA. Writing is deterministic:
// the same pixels always give the same bytes.
bool readPng(const std::string& path, SheetPicture& picture);
bool writePng(const std::string& path, const SheetPicture& picture);
