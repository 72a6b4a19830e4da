#pragma once

#include <string>

namespace floater::kit {

// The floater's skin archive (layouts, window pictures, symbol icons), kept
// open for the whole process once set, so that every window loads its
// layout from it. Main thread only.
class SkinArchive {
public:
    // Opens the archive at the path in place of the one held; false (and
    // none held) when it cannot be read.
    static bool open(const std::string& path);
    static void close();
    static bool isOpen();
    // The whole entry (names as stored, "skin2/main_frame.xml"); false when
    // there is no archive or no such readable entry.
    static bool read(const std::string& name, std::string* content);
};

}  // namespace floater::kit
