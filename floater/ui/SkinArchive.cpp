/*
 * Forwards to one zip object shared by the whole process, so read finds nothing until open has
 * succeeded.
 */
#include "floater/ui/SkinArchive.h"

#include "engine/core/ZipArchive.h"

#include <cstdlib>
#include <memory>

namespace floater::kit {

namespace {

engine::ZipArchive& archive()
{
    // Built on the first call, whichever method makes it.
    static engine::ZipArchive zip;
    return zip;
}

}  // namespace

bool SkinArchive::open(const std::string& path)
{
    return archive().open(path);
}

void SkinArchive::close()
{
    archive().close();
}

bool SkinArchive::isOpen()
{
    return archive().isOpen();
}

bool SkinArchive::read(const std::string& name, std::string* content)
{
    engine::ZipArchive& zip = archive();
    // locate picks the entry that readCurrent then reads, so the order matters; on failure content
    // is left untouched.
    if (!zip.isOpen() || !zip.locate(name))
        return false;
    ptrdiff_t size = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> bytes(zip.readCurrent(&size), &std::free);
    if (!bytes)
        return false;
    content->assign(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(size));
    return true;
}

}  // namespace floater::kit
