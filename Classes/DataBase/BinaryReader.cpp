/*
 * Gathers stateless helpers for scrambling bytes, converting encodings, handling files and
 * folders, unpacking gzip data and cutting or replacing text. The file routines that go straight
 * to the system turn backslashes into slashes first, while ReadFileData leaves the lookup to the
 * engine's file search. The splitting routines share one walker, forEachPiece, and differ only in
 * which pieces they keep. Failures are reported by the return value, as false, -1, null or an
 * empty text, so callers have to check it.
 */
#include "Classes/DataBase/BinaryReader.h"

#include "Classes/Common/BuiltInKeys.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/InflateData.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/Common/XorBytes.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/UTF8Sequence.h"
#include "engine/window/GLView.h"
#include "netcore/Scramble.h"
#include "os/FileIO.h"
#include "os/Folders.h"
#include "os/InputFile.h"
#include "os/TextEncoding.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

using engine::FileUtils;
using engine::utf8SequenceLength;

namespace {

// Paths may separate folders with "\\" as well; on this system only "/" does.
std::string toSystemPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The entries of a folder, sorted by name; none when it cannot be listed.
std::vector<os::FolderEntry> folderEntries(const std::string& folder)
{
    std::vector<os::FolderEntry> entries;
    os::listFolder(toSystemPath(folder), &entries);
    // Sorting makes the order of a walk through folders repeatable, whatever order the system
    // lists the entries in.
    std::sort(entries.begin(), entries.end(),
              [](const os::FolderEntry& a, const os::FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool writeFile(const std::string& path, const uint8_t* bytes, size_t length)
{
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr)
        return false;
    engine::Data data;
    data.copy(bytes, ptrdiff_t(length));
    return files->writeDataToFile(data, path);
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Calls visit(piece, isLast) for every piece of the text between delimiters,
// the one after the last delimiter included.
template <typename Visit>
void forEachPiece(const std::string& text, char delimiter, Visit visit)
{
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
        visit(text.substr(start, at - start), false);
        start = at + 1;
    }
    // The visitor therefore runs at least once, even for an empty text, and its final call is the
    // one that gets true.
    visit(text.substr(start), true);
}

const std::string& keyOrDefault(const std::string& key)
{
    return key.empty() ? BuiltInKeys::scramblerKey() : key;
}

std::string convertText(const char* from, const char* to, const std::string& text)
{
    // A two-byte gb2312 character takes up to three bytes in UTF-8, so twice the input length
    // leaves room for the result; the extra two bytes keep space for the closing zero even when
    // the text is empty.
    std::vector<char> output(2 * text.size() + 2);
    if (BinaryReader::CodeConvert(from, to, text.data(), text.size(), output.data(), output.size()) != 0)
        return std::string();
    return std::string(output.data());
}

}  // namespace

void BinaryReader::XorWithKey(uint8_t* buffer, uint32_t count, const std::string& key)
{
    xorBuffer(buffer, count, keyOrDefault(key));
}

void BinaryReader::XorDataWithKey(uint8_t* bytes, uint32_t count, const std::string& key)
{
    // Works on a copy, so that the shift changes neither the caller's key nor the built-in one.
    std::string shifted = keyOrDefault(key);
    // The cast to a signed byte makes the shift copy the top bit down: 0x41 becomes 0x10, but
    // 0xC1, which is -63, becomes 0xF0, which is -16. An unsigned shift would give 0x30 and other
    // data.
    for (char& c : shifted)
        c = char(int8_t(c) >> 2);
    xorBuffer(bytes, count, shifted);
}

int BinaryReader::CodeConvert(const char* from, const char* to, const char* input, size_t inputLength,
                              char* output, size_t outputSize)
{
    if (output == nullptr || outputSize == 0)
        return -1;
    memset(output, 0, outputSize);
    std::string converted;
    // Equal sizes are refused too, because one byte must stay for the closing zero: 10 converted
    // bytes need an output of at least 11.
    if (!os::convertEncoding(from, to, input, inputLength, converted) || converted.size() >= outputSize)
        return -1;
    memcpy(output, converted.data(), converted.size());
    return 0;
}

std::string BinaryReader::Gb2312ToUtf8(const std::string& text) { return convertText("gb2312", "utf-8", text); }

std::string BinaryReader::Utf8ToGb2312(const std::string& text) { return convertText("utf-8", "gb2312", text); }

bool BinaryReader::SaveFile(const std::string& path, const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length == 0)
        return false;
    std::string systemPath = toSystemPath(path);
    if (writeFile(systemPath, bytes, length))
        return true;
    // MakeDirs ignores what follows the last separator, so it can take the whole file path. Its
    // result is not checked, since the second write shows whether the folders are usable.
    MakeDirs(systemPath);
    if (!writeFile(systemPath, bytes, length)) {
        APPLOG(applog::LOG_LEVEL_DEBUG, "save file faild: %s", path.c_str());
        return false;
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "make dir and save file complete: %s", path.c_str());
    return true;
}

std::unique_ptr<uint8_t[]> BinaryReader::ReadFileData(const std::string& name, size_t& size)
{
    size = 0;
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr)
        return nullptr;
    std::string fullPath = files->fullPathForFilename(name);
    if (fullPath.empty())
        return nullptr;
    engine::Data data = files->getDataFromFile(fullPath);
    if (data.isNull())
        return nullptr;
    size = size_t(data.getSize());
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    memcpy(bytes.get(), data.getBytes(), size);
    return bytes;
}

bool BinaryReader::IsFileExist(const std::string& path)
{
    return os::InputFile(toSystemPath(path)).isOpen();
}

bool BinaryReader::MakeDirs(const std::string& path)
{
    if (path.empty())
        return false;
    std::string systemPath = toSystemPath(path);
    size_t lastSeparator = systemPath.rfind('/');
    // A bare file name needs no folder and counts as success; for "a/b/c.txt" the folders of
    // "a/b/" are made.
    return lastSeparator == std::string::npos || os::makeFolders(systemPath.substr(0, lastSeparator + 1));
}

void BinaryReader::DeleteDir(const std::string& folder)
{
    // The entries are listed completely before the first removal, so deleting does not disturb the
    // walk. Each subfolder is passed on with a closing "/", which the joining of folder and name
    // relies on.
    for (const os::FolderEntry& entry : folderEntries(folder)) {
        if (entry.isFolder)
            DeleteDir(folder + entry.name + "/");
        else
            os::removeFile(toSystemPath(folder + entry.name));
    }
    os::removeFolder(toSystemPath(folder));
    APPLOG(applog::LOG_LEVEL_INFO, "delete dir: %s", folder.c_str());
}

size_t BinaryReader::ListFiles(const std::string& folder, const std::string& extension,
                               std::vector<std::string>& list)
{
    for (const os::FolderEntry& entry : folderEntries(folder)) {
        const std::string path = folder + entry.name;
        // Folders are entered whatever their names are. For files the search from index 1 passes
        // over a leading dot, so ".png" is left out while "a.png" and ".a.png" are taken. The
        // system is asked about the path only after both name tests have passed.
        if (entry.isFolder)
            ListFiles(path + "/", extension, list);
        else if (entry.name.find('.', 1) != std::string::npos && endsWith(entry.name, extension) &&
                 os::pathKind(toSystemPath(path)) == os::PathKind::File)
            list.push_back(path);
    }
    return list.size();
}

std::unique_ptr<CCmdPacket> BinaryReader::InflateToPacket(const uint8_t* bytes, size_t length, uint8_t keyByte,
                                                      size_t limit)
{
    if (bytes == nullptr || length == 0)
        return nullptr;
    std::unique_ptr<uint8_t[]> content;
    size_t produced = 0;
    // The caller's bound can only lower the packet's own limit, never raise it.
    const size_t largest = std::min(limit, size_t(CCmdPacket::kMaxContent));
    if (InflateGzipGrowing(bytes, length, largest, content, produced) != InflateOutcome::Complete)
        return nullptr;
    // The key lies over the inflated content, not over the gzip data, so it can be removed only
    // after inflating.
    XorBytes(content.get(), produced, keyByte);
    auto packet = std::make_unique<CCmdPacket>();
    packet->initWithBuffer(content.release(), int32_t(produced), true);
    return packet;
}

void BinaryReader::ShowLoadResError(const std::string& file)
{
    std::string text;
    std::string caption;
    LoadResErrorBox(file, text, caption);
    engine::messageBox(text.c_str(), caption.c_str());
}

void BinaryReader::LoadResErrorBox(const std::string& file, std::string& text, std::string& caption)
{
    // Both entries must be there. If either is missing, the built-in wording serves for text and
    // caption alike, so the box never mixes the two sources.
    const bool texts = LanguageDataBase::getLangData("loadresErr", false) != nullptr &&
                       LanguageDataBase::getLangData("loadresFailed", false) != nullptr;
    text = (texts ? LanguageDataBase::getText("loadresErr")
                  : std::string("资源加载失败，请重新安装程序。\nThe program's resources could not be loaded. "
                                "Please reinstall it.")) +
           "\n" + file;
    caption = texts ? LanguageDataBase::getText("loadresFailed") : "加载失败 / Loading failed";
}

std::string BinaryReader::GetFileName(const std::string& path)
{
    // A backslash counts only when the path has no slash at all: "a\b/c.png" gives "c.png", but
    // "a/b\c.png" gives "b\c.png".
    size_t separator = path.rfind('/');
    if (separator == std::string::npos)
        separator = path.rfind('\\');
    return separator == std::string::npos ? std::string() : path.substr(separator + 1);
}

std::string BinaryReader::GetImageCodeName(const std::string& path)
{
    std::string name = GetFileName(path);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name;
    // Only the extension is lowered for the comparison; the part up to the dot keeps its case in
    // the result.
    std::string extension = ToLowerString(name.substr(dot + 1));
    for (const auto& [format, code] : Quorvan::ImageFormatCodes) {
        if (extension == format)
            return name.substr(0, dot + 1) + code;
    }
    return name;
}

bool BinaryReader::IsImageLoaded(const engine::Image* image)
{
    // A picture whose header was recognised but whose pixels did not decode
    // is not loaded.
    return image != nullptr && image->getFileType() != engine::Image::Format::UNKNOWN &&
           image->getData() != nullptr && image->getWidth() > 0 && image->getHeight() > 0;
}

void BinaryReader::SplitString(const std::string& text, char delimiter, std::vector<std::string>& list)
{
    list.clear();
    forEachPiece(text, delimiter, [&list](std::string piece, bool last) {
        // "a,,b," gives "a", "" and "b". An empty text consists of one empty last piece and so
        // leaves the list empty.
        if (!last || !piece.empty())
            list.push_back(std::move(piece));
    });
}

void BinaryReader::SplitStringNoEmpty(const std::string& text, char delimiter, std::vector<std::string>& list)
{
    list.clear();
    forEachPiece(text, delimiter, [&list](std::string piece, bool) {
        // Here ",a,,b," gives just "a" and "b", so a piece's index no longer tells its position in
        // the text.
        if (!piece.empty())
            list.push_back(std::move(piece));
    });
}

void BinaryReader::SplitToInts(const std::string& text, char delimiter, std::vector<int>& numbers)
{
    numbers.clear();
    forEachPiece(text, delimiter, [&numbers](const std::string& piece, bool) {
        // "12x" reads as 12 and an empty piece as 0, which keeps the numbers aligned with the
        // pieces. Values beyond int are limited instead of wrapping: "3000000000" gives
        // 2147483647.
        long value = strtol(piece.c_str(), nullptr, 10);
        numbers.push_back(int(std::clamp<long>(value, INT_MIN, INT_MAX)));
    });
}

void BinaryReader::ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty text is found at every position, so the loop below would not end.
    if (from.empty())
        return;
    // The search resumes behind the inserted text, which is therefore not searched again: "a" ->
    // "aa" turns "aba" into "aabaa".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string& BinaryReader::ReplaceAllInPlace(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty() || to.find(from) != std::string::npos) {
        ReplaceAll(text, from, to);
        return text;
    }
    // Starting again at the front also finds matches that a replacement has just formed. With "//"
    // -> "/", "a////b" shrinks to "a/b", where ReplaceAll would stop at "a//b".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from))
        text.replace(at, from.size(), to);
    return text;
}

std::string BinaryReader::CutUtf8String(const std::string& text, int maxCount)
{
    if (text.empty())
        return text;
    size_t position = 0;
    // The count starts at 3 for the dots, so a maxCount of 8 walks over five characters. Each step
    // takes the length from the character's first byte, which keeps the cut between characters of
    // valid UTF-8.
    for (int count = 3; count < maxCount; ++count) {
        position += size_t(utf8SequenceLength(static_cast<unsigned char>(text[position])));
        // Tested after every step, so the next pass reads inside the text and a last character
        // that claims too many bytes ends the walk.
        if (position >= text.size())
            return text;
    }
    return text.substr(0, position) + "...";
}
