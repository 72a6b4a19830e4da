#pragma once

#include "floater/util/Data.h"

#include <string>

class ResizableBuffer;

// The floater's one place for paths and whole-file reads: the running
// program's folder, a per-user writable folder, and reading a file whole into
// a string or a data block. Paths are UTF-8 with forward slashes. One instance
// per process, main thread only.
class FileUtilsWin32 {
public:
    enum class Status {
        OK = 0,
        NotExists = 1,
        OpenFailed = 2,
        ReadFailed = 3,
    };

    static FileUtilsWin32* getInstance();

    virtual ~FileUtilsWin32() = default;

    // "$XDG_DATA_HOME/<program name before its last dot>/" (the data home
    // defaulting to "~/.local/share"), made with its parents on every call
    // and returned whether or not that worked; the program's folder when the
    // user has no home folder.
    virtual std::string getWritablePath();
    // The running program's folder with a trailing "/", found once and kept:
    // a program file moved later still gives the folder it started from.
    virtual std::string getAppPath();
    // True for a path that starts with "/".
    virtual bool isAbsolutePath(const std::string& path);
    // The file's bytes, empty when it cannot be read.
    virtual std::string getStringFromFile(const std::string& filename);
    // Reads the whole file into the buffer. An empty name is NotExists
    // without a look at the file system; a file that cannot be opened is
    // OpenFailed; a size that cannot be taken or held, or a short read, is
    // ReadFailed (with the bytes read so far in the buffer).
    virtual Status getContents(const std::string& filename, ResizableBuffer* buffer);
    // The file's bytes, empty when it cannot be read.
    virtual Data getDataFromFile(const std::string& filename);

protected:
    FileUtilsWin32() = default;

private:
    std::string m_appPath;
};
