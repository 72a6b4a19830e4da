#pragma once

#include <string>

namespace engine {
namespace experimental {

// Walks the identification and set-up headers of an Ogg Vorbis stream and
// refuses what the system's Vorbis library would decode unsafely: a damaged
// set-up header can make it divide by zero or index past its tables, which
// takes the whole program down. Only a stream that passes goes to the library.
class VorbisHeaderCheck {
public:
    // Reads the file's first pages; empty when its headers are sound,
    // otherwise what is wrong with them.
    static std::string checkFile(const std::string& path);

    // The same for the header packets themselves (packet type byte and
    // "vorbis" included).
    static std::string checkHeaders(const std::string& identification, const std::string& setup);
};

}  // namespace experimental
}  // namespace engine
