// Compressed data: the engine's ccz container and zlib/gzip streams, and the
// application's gzip inflation into a bounded buffer.
#include "Classes/Common/InflateData.h"
#include "engine/core/ZipUtils.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using engine::ZipUtils;
    // The ccz calls get a writable copy, because the fuzzer's input must not be changed.
    std::vector<unsigned char> copy(data, data + size);
    unsigned char* out = nullptr;
    if (ZipUtils::isCCZBuffer(copy.data(), ptrdiff_t(copy.size())))
        ZipUtils::inflateCCZBuffer(copy.data(), ptrdiff_t(copy.size()), &out);
    // Without a ccz container out is still null, which free() accepts. Clearing it afterwards
    // keeps the second free() from releasing the same block again.
    free(out);
    out = nullptr;
    ZipUtils::isGZipBuffer(data, ptrdiff_t(size));
    // The hint of 64 bytes is small, so larger output has to outgrow it.
    ZipUtils::inflateMemoryWithHint(data, ptrdiff_t(size), &out, 64);
    free(out);

    // Both inflations get this fixed size as their limit, however much the input would unpack to.
    std::vector<uint8_t> output(4096);
    size_t produced = 0;
    InflateGzip(data, size, output.data(), output.size(), produced);
    size_t outputLength = output.size();
    InflateData(data, size, output.data(), outputLength);
    return 0;
}
