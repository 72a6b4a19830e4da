#pragma once

#include "engine/core/Data.h"

#include <string>

namespace engine {

// Small named settings in "UserDefault_300.xml" in the writable folder: one
// element per key under the root, holding the value as text. Nothing is kept
// in memory: every getter reads the file and every setter rewrites it whole.
// The file may hold sign-in details, so only its owner may read it. A damaged
// file is set aside under a name of its own and a fresh one is started, so
// that the settings are saved again; one that cannot be read now is left
// alone and nothing is saved.
class UserDefault {
public:
    // Null when the settings file is missing and cannot be made.
    static UserDefault* getInstance();
    // The next getInstance takes the file of the writable folder of its
    // time.
    static void destroyInstance();

    virtual bool getBoolForKey(const char* key, bool defaultValue);
    virtual int getIntegerForKey(const char* key, int defaultValue);
    virtual float getFloatForKey(const char* key, float defaultValue);
    virtual double getDoubleForKey(const char* key, double defaultValue);
    virtual std::string getStringForKey(const char* key, const std::string& defaultValue);
    virtual Data getDataForKey(const char* key, const Data& defaultValue);

    bool getBoolForKey(const char* key);
    std::string getStringForKeyEmptyDefault(const char* key);
    Data getDataForKey(const char* key);

    virtual void setBoolForKey(const char* key, bool value);
    virtual void setIntegerForKey(const char* key, int value);
    virtual void setFloatForKey(const char* key, float value);
    virtual void setDoubleForKey(const char* key, double value);
    virtual void setStringForKey(const char* key, const std::string& value);
    virtual void setDataForKey(const char* key, const Data& value);
    // Nothing to do: every setter has saved the file already.
    virtual void flush();
    virtual void deleteValueForKey(const char* key);

    virtual ~UserDefault() = default;

    // The settings file's full path, built the first time the store is asked
    // for after it was made or destroyed.
    static const std::string& getXMLFilePath() { return settingsFilePath; }
    // Where this process set a damaged settings file aside; empty when it did
    // not, so that the program can tell the user once.
    static const std::string& getSetAsidePath() { return setAsidePath; }

private:
    UserDefault() = default;
    static void initXMLFilePath();
    // The text of the key's element, or false when there is none.
    static bool readValue(const char* key, std::string* text);
    static void storeValueForKey(const char* key, const char* value);

    static std::string settingsFilePath;
    static std::string setAsidePath;
    static UserDefault* s_userDefault;
};

}  // namespace engine
