// The floater's autostart entry as it finds it in the user's configuration
// folder, and its text conversions: any bytes read as an entry, and any text
// written into an entry must read back as the same program.
#include "floater/data/AutostartEntry.h"
#include "floater/util/TextConversion.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    autostartEntryProgram(bytes);
    const std::string program = wideToUtf8(utf8ToWide(bytes));
    if (utf8ToAnsi(bytes) != program || wideToUtf8(utf8ToWide(program)) != program)
        std::abort();
    if (autostartEntryProgram(autostartEntryText(program)) != program)
        std::abort();
    return 0;
}
