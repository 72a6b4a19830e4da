#pragma once

#include <string>

class CCmdPacket;

// The program's configuration: text values by text key (service addresses,
// download addresses, default symbol lists, a few switches), loaded once at
// start-up from the pack's "res/database/config.xc" with the overrides of
// "exconfig.xc" from the writable folder applied over it. Callers always pass
// the value they use when a key is absent. Four addresses are also held apart
// so that the version file can replace them while the program runs.
// Everything here is process-wide and used on the main thread only.
class ConfigDataBase {
public:
    // The update-check address. The overrides file is the user's to write: it
    // may not point the updater somewhere else.
    static constexpr const char* kUpdateCheckKey = "winVerUrl";

    // Loads the configuration database of the resource pack under the name
    // (start-up passes DataBaseFiles::kConfig) as loadConfig does. False when
    // the entry is missing or damaged; the start-up then ends.
    static bool init(const std::string& name);

    // Applies the overrides file at the path (the writable folder followed by
    // "exconfig.xc"), XORed with the databases' key, over the key table and
    // derives the history-file base again. The login, user-data and upload
    // addresses are not derived again. An override of kUpdateCheckKey, and
    // one whose key or value is not UTF-8 text (control characters but the
    // tab count as none), is refused with a warning line and the value before
    // it kept. False, with the table unchanged, when the
    // file cannot be read or is damaged.
    static bool initExconfig(const std::string& path);

    // Replaces the key table with the records of an opened, unscrambled
    // configuration (a later record of a key wins) and derives the held
    // addresses. False, with everything unchanged, when the data is damaged.
    static bool loadConfig(CCmdPacket& stream);
    // Adds or replaces the keys of opened, unscrambled overrides as
    // initExconfig does after reading its file.
    static bool applyExconfig(CCmdPacket& stream);

    // The value of the key (also an empty one), else the default.
    static std::string getString(const std::string& key, const std::string& defaultValue);
    // The value read as a decimal integer (leading blanks and a sign allowed,
    // reading stops at the first other character, no digits give 0) is not 0;
    // the default when the key is absent.
    static bool getBool(const std::string& key, bool defaultValue);

    // The address prefix of the chart history files.
    static std::string getHistoryFileOss();
    // An empty address is ignored.
    static void setHistoryFileOss(const std::string& address);
    static std::string getLoginUrl();
    static void setLoginUrl(const std::string& address);
    static std::string getUserDataUrl();
    static void setUserDataUrl(const std::string& address);
    static std::string getIpv6Url();
    static void setIpv6Url(const std::string& address);
    // One of the crash-upload addresses ("uploaddmp", split at '|'), chosen at
    // random; "" when there is none.
    static std::string getUploadDmpUrl();
};
