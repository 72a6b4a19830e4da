#pragma once

#include <string>

namespace peers {

// Files in which the peer keeps what it was told between runs (members'
// data, alerts). A file is written as a new one renamed over the old, so a
// stop half-way never leaves a cut file behind.

// The file's bytes; empty when it cannot be read.
std::string readKeptFile(const std::string& path);
// Writes the bytes as "<path>.new" and renames it over the path; false (with
// a line on stderr) when either step fails.
bool replaceKeptFile(const std::string& path, const std::string& bytes);
// Renames a file that does not read to "<path>.damaged", with a line on
// stderr, so the next run starts without it and nothing is lost.
void setAsideKeptFile(const std::string& path);

}  // namespace peers
