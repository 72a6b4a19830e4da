#pragma once

#include "engine/core/FileUtils.h"

namespace engine {

// The file utilities on Linux: the program folder is the folder of the running
// program, the writable folder is the user's data folder for the program, and
// files are reached through the os layer.
class FileUtilsLinux : public FileUtils {
public:
    std::string getAppPath() override;
    FileStatus getContents(const std::string& filename, ResizableBuffer* buffer) override;
    std::string getWritablePath() const override;
    bool writeDataToFile(const Data& data, const std::string& fullPath) override;
    bool createDirectory(const std::string& dirPath) override;
    bool removeDirectory(const std::string& dirPath) override;
    bool removeFile(const std::string& filepath) override;
    using FileUtils::renameFile;
    bool renameFile(const std::string& oldfullpath, const std::string& newfullpath) override;
    long getFileSize(const std::string& filepath) override;

protected:
    friend class FileUtils;
    FileUtilsLinux() = default;

    bool init() override;
    bool isFileExistInternal(const std::string& filename) const override;
    bool isDirectoryExistInternal(const std::string& dirPath) const override;
};

}  // namespace engine
