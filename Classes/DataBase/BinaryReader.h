#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCmdPacket;

namespace engine {
class Image;
}

// Shared routines for bytes, files and texts that the stores, panels and the
// start-up use. None keeps state.
class BinaryReader {
public:
    // Byte i ^= key[i mod key length], in place; its own inverse. An empty key
    // selects the built-in scrambler key (BuiltInKeys).
    static void XorWithKey(uint8_t* buffer, uint32_t count, const std::string& key);
    // The same with every key byte shifted right by two as a signed byte (a
    // key byte with its top bit set gives the two top bits set).
    static void XorDataWithKey(uint8_t* bytes, uint32_t count, const std::string& key);

    // Converts between the named code pages ("gb2312", "utf-8", ...). The
    // output is zeroed first and always keeps a zero byte at its end. 0 on
    // success, -1 when the converter cannot be opened, the input is not valid
    // in its code page or the output is too small.
    static int CodeConvert(const char* from, const char* to, const char* input, size_t inputLength,
                           char* output, size_t outputSize);
    // The converted text up to its first zero byte; "" when the conversion fails.
    static std::string Gb2312ToUtf8(const std::string& text);
    static std::string Utf8ToGb2312(const std::string& text);

    // Files and folders. Paths are UTF-8 and go to the system as they are;
    // "/" and "\\" both separate folders.

    // Writes the bytes over the file, making its missing folders when the
    // first try fails. False for no bytes or when the file cannot be written.
    static bool SaveFile(const std::string& path, const uint8_t* bytes, size_t length);
    // The whole file that the engine's file search finds for the name, with
    // its size; none (size 0) when it is not found, cannot be read or is empty.
    static std::unique_ptr<uint8_t[]> ReadFileData(const std::string& name, size_t& size);
    // Whether the path names a regular file that can be opened for reading.
    static bool IsFileExist(const std::string& path);
    // Creates every folder that the path names before its last separator (the
    // part after it names a file). False for an empty path or when a folder
    // cannot be made.
    static bool MakeDirs(const std::string& path);
    // Deletes the folder (its path ends in a separator) with everything in
    // it, going on past entries that cannot be removed. Links are removed,
    // never followed.
    static void DeleteDir(const std::string& folder);
    // Appends folder + relative path of every file below the folder whose
    // name holds a '.' after its first character and ends in the extension
    // (case-sensitive; "" takes every such file). Returns the list's size.
    static size_t ListFiles(const std::string& folder, const std::string& extension,
                            std::vector<std::string>& list);

    // A record stream over the gzip data inflated and, unless keyByte is 0,
    // XORed with keyByte; none for missing, damaged or cut-short data, for
    // content longer than `limit` bytes (the caller's bound for what it
    // expects) and when the memory runs out.
    static std::unique_ptr<CCmdPacket> InflateToPacket(const uint8_t* bytes, size_t length, uint8_t keyByte,
                                                       size_t limit);
    // The box that tells the user a file of the program could not be loaded,
    // names it and says to reinstall; it waits for the user's answer. Before
    // the language table is there it speaks both languages.
    static void ShowLoadResError(const std::string& file);
    // The text and caption of that box.
    static void LoadResErrorBox(const std::string& file, std::string& text, std::string& caption);

    // The part of the path after its last "/", or when it has none after its
    // last "\\"; "" for a bare name.
    static std::string GetFileName(const std::string& path);
    // The file name of the path with its image extension (any case) replaced
    // by the packed image code: "a/b.PNG" gives "b.0". Other names unchanged.
    static std::string GetImageCodeName(const std::string& path);
    // Whether the image exists, is of a known picture format and holds
    // decoded pixels.
    static bool IsImageLoaded(const engine::Image* image);

    // Cuts the text at every delimiter into list (cleared first). Empty
    // pieces between delimiters are kept, an empty last piece is not.
    static void SplitString(const std::string& text, char delimiter, std::vector<std::string>& list);
    // The same without any empty piece.
    static void SplitStringNoEmpty(const std::string& text, char delimiter, std::vector<std::string>& list);
    // Every piece, empty ones and the last included, as the decimal integer
    // its leading sign and digits read as (0 when there are none).
    static void SplitToInts(const std::string& text, char delimiter, std::vector<int>& numbers);
    // Replaces every occurrence of from, going on after each inserted text.
    static void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
    // Replaces an occurrence of from and searches again from the start until
    // none is left: "aab" with "ab" -> "b" gives "b". A replacement that
    // holds the searched text would never end; it is replaced once per
    // occurrence instead, as ReplaceAll does.
    static std::string& ReplaceAllInPlace(std::string& text, const std::string& from, const std::string& to);
    // At most maxCount characters for display, "..." counting as three: a
    // longer text keeps its first maxCount - 3 characters and gains "...".
    static std::string CutUtf8String(const std::string& text, int maxCount);
};
