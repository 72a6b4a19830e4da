/*
 * Finds the program's folders and reads whole files. Both file readers wrap their result in a
 * ResizableBufferAdapter and let getContents size and fill it, so the limits and failure rules sit
 * in one place.
 */
#include "floater/util/FileUtilsWin32.h"

#include "floater/util/ResizableBuffer.h"
#include "floater/util/TextConversion.h"
#include "os/Folders.h"

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

FileUtilsWin32* FileUtilsWin32::getInstance()
{
    static FileUtilsWin32 instance;
    return &instance;
}

std::string FileUtilsWin32::getWritablePath()
{
    const std::string data = os::userDataFolder();
    std::string name = os::programFileName();
    if (data.empty() || name.empty())
        return toUnixPath(os::programFolder());
    const size_t dot = name.rfind('.');
    // "floater.exe" gives "floater" and "a.b.c" gives "a.b"; a name whose only dot comes first,
    // such as ".floater", stays whole.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    const std::string folder = toUnixPath(data + "/" + name + "/");
    os::makeFolders(folder);
    return folder;
}

std::string FileUtilsWin32::getAppPath()
{
    if (m_appPath.empty())
        m_appPath = toUnixPath(os::programFolder());
    return m_appPath;
}

bool FileUtilsWin32::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string FileUtilsWin32::getStringFromFile(const std::string& filename)
{
    std::string text;
    ResizableBufferAdapter<std::string> buffer(&text);
    // The status is dropped, so a short read gives the bytes that were got.
    getContents(filename, &buffer);
    return text;
}

FileUtilsWin32::Status FileUtilsWin32::getContents(const std::string& filename, ResizableBuffer* buffer)
{
    if (filename.empty())
        return Status::NotExists;
    std::FILE* file = std::fopen(utf8ToAnsi(filename).c_str(), "rb");
    if (file == nullptr)
        return Status::OpenFailed;
    struct stat info;
    // The buffer counts in 32 bits: a larger file is not cut silently.
    if (fstat(fileno(file), &info) != 0 || info.st_size < 0 || uint64_t(info.st_size) > UINT32_MAX ||
        !buffer->resize(uint32_t(info.st_size))) {
        std::fclose(file);
        return Status::ReadFailed;
    }
    const size_t size = size_t(info.st_size);
    // An empty buffer may have a null address, so fread is not called for size 0.
    const size_t read = size == 0 ? 0 : std::fread(buffer->buffer(), 1, size, file);
    std::fclose(file);
    if (read < size) {
        // Cuts off the tail that fread did not fill.
        buffer->resize(uint32_t(read));
        return Status::ReadFailed;
    }
    return Status::OK;
}

Data FileUtilsWin32::getDataFromFile(const std::string& filename)
{
    Data data;
    ResizableBufferAdapter<Data> buffer(&data);
    getContents(filename, &buffer);
    return data;
}
