/*
 * Stores settings as text in one XML file and goes back to that file for each read and each
 * change. Getters pass through readValue and setters through storeValueForKey; both parse the file
 * into a local document with loadSettings, whose FileState decides what may happen next. Changes
 * are made in that document and saveSettings then replaces the file. The static paths and the
 * single instance are shared state: getInstance has to run first, because it builds the path that
 * the other methods use and deals with a damaged file.
 */
#include "engine/core/UserDefault.h"

#include "engine/core/Base64.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ResizableBuffer.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Utils.h"
#include "engine/core/Value.h"
#include "os/FileIO.h"

#include <tinyxml2.h>

#include <ctime>

namespace engine {

std::string UserDefault::settingsFilePath;
std::string UserDefault::setAsidePath;
UserDefault* UserDefault::s_userDefault = nullptr;

namespace {

const char* const kFileName = "UserDefault_300.xml";
const char* const kRootName = "userDefaultRoot";
// Owner only: the file holds sign-in details.
constexpr int kFileMode = 0600;

// Absent lets a save start a fresh document, while Damaged and Unreadable make storeValueForKey
// leave the file alone. Only getInstance turns Damaged into Absent, after the file has been moved
// away.
enum class FileState {
    Absent,      // no file, or an empty one
    Unreadable,  // a file that cannot be read now
    Damaged,     // a file without a readable document and root element
    Ready,
};

// Reads and parses the settings file; `root` is set when it is Ready.
FileState loadSettings(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement** root)
{
    *root = nullptr;
    FileUtils* files = FileUtils::getInstance();
    const std::string& path = UserDefault::getXMLFilePath();
    if (!files || path.empty())
        return FileState::Unreadable;
    std::string text;
    ResizableBufferAdapter<std::string> buffer(&text);
    // A failed read counts as Absent only when no file is there. Otherwise the next setter would
    // start an empty document and replace settings that merely could not be read at that moment.
    if (files->getContents(path, &buffer) != FileStatus::OK)
        return files->isFileExist(path) ? FileState::Unreadable : FileState::Absent;
    // Tested before parsing, because tinyxml2 reports an empty document as an error and the file
    // would then count as Damaged.
    if (text.empty())
        return FileState::Absent;
    // Text that parses but holds no element, such as a lone declaration, is Damaged too, so
    // callers can use root unchecked when the state is Ready. The root belongs to doc and is valid
    // only as long as doc is.
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement())
        return FileState::Damaged;
    *root = doc.FirstChildElement();
    return FileState::Ready;
}

// Says why a file that is there cannot be used, so that it is left alone.
void logKeptFile(FileState state, const char* key)
{
    const char* why = state == FileState::Damaged ? "is damaged" : "cannot be read";
    if (key)
        log("UserDefault: %s %s; it is kept as it is and \"%s\" is not saved",
            UserDefault::getXMLFilePath().c_str(), why, key);
    else
        log("UserDefault: %s %s; it is kept as it is and no setting is saved", UserDefault::getXMLFilePath().c_str(),
            why);
}

// A document holding only the declaration and the empty root.
tinyxml2::XMLElement* startNewDocument(tinyxml2::XMLDocument& doc)
{
    // Drops whatever an earlier failed parse left in the document.
    doc.Clear();
    doc.InsertEndChild(doc.NewDeclaration());
    return static_cast<tinyxml2::XMLElement*>(doc.InsertEndChild(doc.NewElement(kRootName)));
}

// Replaces the settings file with the document, only when the text reads back
// as a document with a root (a key that is no element name would break it).
bool saveSettings(const tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the closing null character, which must not end up in the file.
    std::string text(printer.CStr(), size_t(printer.CStrSize() - 1));
    // The key "high score" would print as an element named high with a broken attribute, and the
    // whole file would stop parsing. Reading the text back first confines the failure to this one
    // save and leaves the old file in place.
    tinyxml2::XMLDocument check;
    if (check.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !check.FirstChildElement()) {
        log("UserDefault: the settings would not read back; %s is not rewritten",
            UserDefault::getXMLFilePath().c_str());
        return false;
    }
    if (!os::writeFileAtomically(UserDefault::getXMLFilePath(), text.data(), text.size(), kFileMode)) {
        log("UserDefault: %s cannot be written", UserDefault::getXMLFilePath().c_str());
        return false;
    }
    return true;
}

// Moves a damaged settings file to a name of its own beside it, so that what
// it held can still be looked at; empty when it cannot be moved.
std::string setAside(const std::string& path)
{
    FileUtils* files = FileUtils::getInstance();
    // The time is in whole seconds, so a second damaged file within the same second meets a taken
    // name and gets "-2" appended, the next one "-3".
    const std::string stem = path + ".damaged-" + std::to_string(std::time(nullptr));
    std::string aside = stem;
    // Never over an earlier one.
    for (int n = 2; files != nullptr && files->isFileExist(aside); ++n)
        aside = stem + "-" + std::to_string(n);
    if (!os::renamePath(path, aside))
        return std::string();
    log("UserDefault: %s is damaged; it is set aside as %s and fresh settings are started", path.c_str(),
        aside.c_str());
    return aside;
}

}  // namespace

UserDefault* UserDefault::getInstance()
{
    // The file's state is examined only while no instance exists; later calls return here without
    // touching the file.
    if (s_userDefault)
        return s_userDefault;
    if (settingsFilePath.empty())
        initXMLFilePath();
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = nullptr;
    FileState state = loadSettings(doc, &root);
    // Once the damaged file has been moved, its old path is free and the state becomes Absent. If
    // the move fails the state stays Damaged: an instance is still made, but getters give their
    // defaults and setters save nothing.
    if (state == FileState::Damaged) {
        setAsidePath = setAside(getXMLFilePath());
        if (!setAsidePath.empty())
            state = FileState::Absent;
    }
    if (state == FileState::Absent) {
        startNewDocument(doc);
        // s_userDefault is still null on this path, so the next call tries again from the start.
        if (!saveSettings(doc))
            return nullptr;
    } else if (state != FileState::Ready) {
        logKeptFile(state, nullptr);
    }
    s_userDefault = new UserDefault();
    return s_userDefault;
}

// Pointers obtained from getInstance dangle after this call.
void UserDefault::destroyInstance()
{
    delete s_userDefault;
    s_userDefault = nullptr;
    setAsidePath.clear();
    // The next instance reads the writable folder of its time.
    settingsFilePath.clear();
}

void UserDefault::initXMLFilePath()
{
    if (FileUtils* files = FileUtils::getInstance())
        settingsFilePath = files->getWritablePath() + kFileName;
}

// Leaves *text untouched when it returns false. An element without text counts as missing, so the
// getter's default applies to it as well.
bool UserDefault::readValue(const char* key, std::string* text)
{
    if (!key)
        return false;
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = nullptr;
    if (loadSettings(doc, &root) != FileState::Ready)
        return false;
    const tinyxml2::XMLElement* node = root->FirstChildElement(key);
    const char* value = node ? node->GetText() : nullptr;
    if (!value)
        return false;
    *text = value;
    return true;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue)
{
    std::string text;
    // Only the exact text "true" is true. Any other stored text, "1" included, gives false and not
    // the default, which is used only when there is no value.
    return readValue(key, &text) ? text == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue)
{
    std::string text;
    // Value reads the leading integer: "12abc" gives 12, and a text without leading digits gives 0
    // and not the default.
    return readValue(key, &text) ? Value(text).asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue)
{
    return float(getDoubleForKey(key, double(defaultValue)));
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue)
{
    std::string text;
    return readValue(key, &text) ? utils::parseFloatLimited(text.c_str()) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue)
{
    std::string text;
    return readValue(key, &text) ? text : defaultValue;
}

Data UserDefault::getDataForKey(const char* key, const Data& defaultValue)
{
    std::string text;
    if (!readValue(key, &text))
        return defaultValue;
    unsigned char* bytes = nullptr;
    unsigned int size = base64Decode(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()), &bytes);
    // A text that decodes to nothing is treated like a missing value. The buffer is freed here
    // because fastSet is not reached on this path.
    if (!bytes || size == 0) {
        free(bytes);
        return defaultValue;
    }
    Data data;
    data.fastSet(bytes, ptrdiff_t(size));
    return data;
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

std::string UserDefault::getStringForKeyEmptyDefault(const char* key) { return getStringForKey(key, std::string()); }

Data UserDefault::getDataForKey(const char* key) { return getDataForKey(key, Data::Null); }

void UserDefault::setBoolForKey(const char* key, bool value) { setStringForKey(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value)
{
    storeValueForKey(key, StringUtils::format("%d", value).c_str());
}

void UserDefault::setFloatForKey(const char* key, float value) { setDoubleForKey(key, double(value)); }

void UserDefault::setDoubleForKey(const char* key, double value)
{
    // "%f" keeps six digits after the point, so 0.1234567 is saved as 0.123457 and 0.0000001 as
    // zero.
    storeValueForKey(key, StringUtils::format("%f", value).c_str());
}

void UserDefault::setStringForKey(const char* key, const std::string& value) { storeValueForKey(key, value.c_str()); }

// Base64 turns arbitrary bytes, nulls included, into plain text that an XML element can hold;
// getDataForKey reverses it.
void UserDefault::setDataForKey(const char* key, const Data& value)
{
    char* text = nullptr;
    base64Encode(value.getBytes(), unsigned(value.getSize()), &text);
    if (text)
        storeValueForKey(key, text);
    free(text);
}

void UserDefault::flush() {}

void UserDefault::deleteValueForKey(const char* key)
{
    if (!key)
        return;
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = nullptr;
    if (loadSettings(doc, &root) != FileState::Ready)
        return;
    tinyxml2::XMLElement* node = root->FirstChildElement(key);
    // A missing key returns before the save, so the file is not rewritten for nothing.
    if (!node)
        return;
    root->DeleteChild(node);
    saveSettings(doc);
    flush();
}

// Loads the file, changes one element and writes everything back, so the other settings survive. A
// failed save is only logged; the caller is not told.
void UserDefault::storeValueForKey(const char* key, const char* value)
{
    if (!key || !value)
        return;
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = nullptr;
    FileState state = loadSettings(doc, &root);
    if (state == FileState::Damaged || state == FileState::Unreadable) {
        logKeptFile(state, key);
        return;
    }
    if (state == FileState::Absent)
        root = startNewDocument(doc);
    tinyxml2::XMLElement* node = root->FirstChildElement(key);
    // An existing element is reused and its text replaced, which keeps one element per key.
    if (!node)
        node = static_cast<tinyxml2::XMLElement*>(root->InsertEndChild(doc.NewElement(key)));
    node->SetText(value);
    saveSettings(doc);
}

}  // namespace engine
