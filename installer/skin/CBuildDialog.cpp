/*
 * Turns an XML layout into what a skinned dialog shows. loadLayout finds and parses the file,
 * takes the window's attributes from the root and runs parseWindow, which registers fonts with the
 * resource manager and fills the lists of texts and pictures. The parsed document is kept, because
 * createControls walks it again once there is a window to hold the controls. drawImages and
 * drawStrings place each record afresh against the current client size. Pictures are obtained from
 * the shared CSkinResourceManager and handed back in the destructor.
 */
#include "installer/skin/CBuildDialog.h"

#include "Classes/DebugModule/ILogManager.h"
#include "installer/skin/CImageEx.h"
#include "installer/skin/CSkinResourceManager.h"
#include "installer/skin/ISkinControl.h"
#include "installer/skin/SkinControlTable.h"
#include "installer/skin/SkinFont.h"
#include "installer/skin/SkinText.h"
#include "installer/skin/SkinWindow.h"
#include "os/MessageBox.h"

#include <tinyxml2.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

bool isFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The element's attributes in document order, at most the reader's limit.
void forEachAttribute(const tinyxml2::XMLElement* element,
                      const std::function<void(const std::string&, const std::string&)>& take)
{
    int count = 0;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute();
         a != nullptr && count < CBuildDialog::MAX_ATTRIBUTES; a = a->Next(), ++count)
        take(a->Name(), a->Value());
}

void readPair(const std::string& value, int& first, int& second)
{
    int pair[2];
    readSkinNumbers(value, pair, 2);
    first = pair[0];
    second = pair[1];
}

// Text that does not start with a number gives 0, so an unreadable id or tag becomes 0.
int number(const std::string& value) { return std::atoi(value.c_str()); }

} // namespace

CBuildDialog::CBuildDialog() = default;

CBuildDialog::~CBuildDialog()
{
    m_document.reset();
    m_controls.clear();
    m_strings.clear();
    // Each picture is handed back while its record still exists, because the picture holds a
    // pointer to the record's pos.
    for (auto& record : m_images)
        CSkinResourceManager::getInstance().releaseImage(record->image);
    m_images.clear();
}

bool CBuildDialog::loadLayout(const std::string& file)
{
    // Layouts may be named with backslashes: folder "skin" and file "a\b.xml" give "skin/a/b.xml".
    std::string path = m_skinFolder.empty() ? file : m_skinFolder + "/" + file;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!isFile(path)) {
        // The fallback keeps the skin folder, so the second try is the program's folder, then
        // "skin/a/b.xml".
        path = CSkinResourceManager::getModuleFolder() + "/" + path;
        if (!isFile(path))
            return false;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        os::showMessageBox("打开文件失败", "提示");
        return false;
    }
    // The stream was opened at its end, so its position is the file's size. A failed tellg gives
    // -1 and is refused with the empty file.
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > MAX_LAYOUT_BYTES) {
        APPLOG(applog::LOG_LEVEL_WARN, "skin: layout \"%s\" of %lld bytes is refused", path.c_str(),
               static_cast<long long>(size));
        return false;
    }
    std::string text(size_t(size), '\0');
    in.seekg(0);
    if (!in.read(&text[0], size))
        return false;

    // Parsed into a local document, so a file that cannot be read leaves an earlier layout in
    // place.
    auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        APPLOG(applog::LOG_LEVEL_WARN, "skin: layout \"%s\" cannot be read: %s", path.c_str(), document->ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = document->RootElement();
    if (root == nullptr)
        return false;
    m_document = std::move(document);
    // A root of another name loses only its attributes; its children are still read by
    // parseWindow.
    if (std::string(root->Name()) == "Window")
        readWindowAttributes(root);
    return parseWindow();
}

void CBuildDialog::readWindowAttributes(const tinyxml2::XMLElement* root)
{
    // Unknown names are passed over. "resizing" and "clip" can only be switched on here, since a
    // later "false" leaves them set, while "default" follows its last value. A "windowtype" other
    // than the two known words changes nothing.
    forEachAttribute(root, [this](const std::string& name, const std::string& value) {
        if (name == "size")
            readPair(value, m_width, m_height);
        else if (name == "roundcorner")
            readPair(value, m_roundWidth, m_roundHeight);
        else if (name == "mininfo")
            readPair(value, m_minTrackWidth, m_minTrackHeight);
        else if (name == "maxinfo")
            readPair(value, m_maxTrackWidth, m_maxTrackHeight);
        else if (name == "resizing")
            m_resizing = m_resizing || value == "true";
        else if (name == "clip")
            m_clip = m_clip || value == "true";
        else if (name == "bkcolor")
            m_backgroundColor = readSkinColor(value);
        else if (name == "default")
            m_defaultFrame = value == "true";
        else if (name == "windowtype" && value == "transparent")
            m_windowType = WINDOW_TRANSPARENT;
        else if (name == "windowtype" && value == "normal")
            m_windowType = WINDOW_NORMAL;
    });
}

// Handles only Font, String and Image and leaves the other elements to createControls. A repeated
// call does not double the texts and pictures, because addString and addImage refuse a tag or id
// that is already there.
bool CBuildDialog::parseWindow()
{
    if (!m_document || m_document->RootElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* child = m_document->RootElement()->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        if (name == "Font")
            readFont(child);
        else if (name == "String")
            readString(child);
        else if (name == "Image")
            readImage(child);
    }
    return true;
}

void CBuildDialog::readFont(const tinyxml2::XMLElement* element)
{
    std::string face;
    std::string tag;
    // The size a Font gets when it names none.
    int size = 12;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool isDefault = false;
    bool named = false;
    forEachAttribute(element, [&](const std::string& name, const std::string& value) {
        if (name == "name") {
            face = value;
            named = true;
        } else if (name == "size") {
            size = number(value);
        } else if (name == "bold") {
            bold = value == "true";
        } else if (name == "underline") {
            underline = value == "true";
        } else if (name == "italic") {
            italic = value == "true";
        } else if (name == "tag") {
            tag = value;
        } else if (name == "default") {
            isDefault = value == "true";
        }
    });
    // An empty name still counts as named; only a missing attribute leaves the font out.
    if (!named) {
        APPLOG(applog::LOG_LEVEL_WARN, "skin: a Font without a name is left out");
        return;
    }
    CSkinResourceManager& resources = CSkinResourceManager::getInstance();
    // The default font is registered without its tag, so a String reaches it by naming no font, or
    // one that is not found.
    if (isDefault)
        resources.setDefaultFont(face, size, bold, underline, italic);
    else
        resources.addFont(face, tag, size, bold, underline, italic);
}

void CBuildDialog::readString(const tinyxml2::XMLElement* element)
{
    // Attributes that are missing keep the record's defaults, such as format 32 and visible.
    SkinTextRecord read;
    // "font" names the font to draw with, whereas "fontTag" is the number findString looks for.
    // The format is read as decimal, so "0x20" gives 0. Any "visible" value but the exact word
    // "false" shows the text.
    forEachAttribute(element, [&](const std::string& name, const std::string& value) {
        if (name == "text")
            read.text = value;
        else if (name == "font")
            read.fontTag = value;
        else if (name == "color")
            read.color = readSkinColor(value);
        else if (name == "format")
            read.format = uint32_t(std::strtoul(value.c_str(), nullptr, 10));
        else if (name == "pos")
            read.pos = readSkinPos(value);
        else if (name == "fontTag")
            read.tag = number(value);
        else if (name == "visible")
            read.visible = value != "false";
    });
    // A refused text is dropped without a log entry. Strings that give no number share tag 0, so
    // only the first of them is kept.
    addString(read.text, read.fontTag, read.color, read.format, read.visible, read.pos, read.tag);
}

void CBuildDialog::readImage(const tinyxml2::XMLElement* element)
{
    SkinImageRecord read;
    std::string path;
    forEachAttribute(element, [&](const std::string& name, const std::string& value) {
        if (name == "path")
            path = value;
        else if (name == "alpha")
            read.alpha = number(value);
        else if (name == "gray")
            read.grey = value == "true";
        else if (name == "rotation")
            read.rotation = number(value);
        else if (name == "pos")
            read.pos = readSkinPos(value);
        else if (name == "id")
            read.id = number(value);
        else if (name == "mask")
            read.mask = readSkinColor(value);
        else if (name == "type")
            read.type = number(value);
        else if (name == "visible")
            read.visible = value != "false";
    });
    // A negative result means either a repeated id or a picture that could not be loaded; the log
    // entry does not tell which.
    if (addImage(path, read.alpha, read.mask, read.type, read.rotation, read.grey, read.visible, read.pos, read.id) <
        0)
        APPLOG(applog::LOG_LEVEL_WARN, "skin: Image %d (\"%s\") is left out", read.id, path.c_str());
}

int CBuildDialog::addString(const std::string& text, const std::string& fontTag, SkinColor color, uint32_t format,
                            bool visible, const SkinPos& pos, int tag)
{
    if (findString(tag) != nullptr)
        return -1;
    auto record = std::make_unique<SkinTextRecord>();
    record->tag = tag;
    record->fontTag = fontTag;
    record->color = color;
    record->pos = pos;
    record->text = text;
    record->format = format;
    record->visible = visible;
    m_strings.push_back(std::move(record));
    return int(m_strings.size()) - 1;
}

int CBuildDialog::addImage(const std::string& path, int alpha, SkinColor mask, int type, int rotation, bool grey,
                           bool visible, const SkinPos& pos, int id)
{
    // Looked up before the picture is loaded, so that a refused duplicate leaves no picture to be
    // released.
    if (findImage(id) != nullptr)
        return -1;
    CImageEx* image = CSkinResourceManager::getInstance().loadImage(path);
    if (image == nullptr)
        return -1;
    auto record = std::make_unique<SkinImageRecord>();
    record->pos = pos;
    record->id = id;
    record->image = image;
    record->alpha = alpha;
    record->mask = mask;
    record->type = type;
    record->rotation = rotation;
    record->grey = grey;
    record->visible = visible;
    // Turned before it is greyed: makeGrey works on the processed copy that rotate makes, and a
    // later rotate would replace the grey one with a fresh copy in colour.
    if (rotation != 0)
        image->rotate(rotation);
    image->setAlpha(alpha);
    // The picture keeps this address, which stays valid as m_images grows, because the vector
    // moves only the owning pointers and not the records themselves.
    image->setDisplay(&record->pos);
    if (grey)
        image->makeGrey();
    m_images.push_back(std::move(record));
    return int(m_images.size()) - 1;
}

// Needs a layout that loadLayout has accepted. An element that gives no control is skipped and the
// rest are still made, so a true result does not mean that every control exists.
bool CBuildDialog::createControls(SkinWindow* dialog)
{
    if (!m_document || m_document->RootElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* child = m_document->RootElement()->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        if (!isSkinControlElement(name))
            continue;
        std::unique_ptr<ISkinControl> control = makeSkinControl(name);
        if (!control) {
            APPLOG(applog::LOG_LEVEL_WARN, "skin: no control class for \"%s\" yet", name.c_str());
            continue;
        }
        // The control's window comes first, so that attributes and child elements are applied to a
        // control that already has one.
        if (!control->createControlWindow(dialog))
            continue;
        // The plain pointer stays good after the move below, since ownership passes to the list
        // but the object stays where it is.
        ISkinControl* made = control.get();
        m_controls.push_back(std::move(control));
        forEachAttribute(child, [made](const std::string& attribute, const std::string& value) {
            made->setAttribute(attribute, value);
        });
        // Child elements are handed over after all of the control's own attributes, so a control
        // can rely on those when it reads its items.
        for (const tinyxml2::XMLElement* item = child->FirstChildElement(); item != nullptr;
             item = item->NextSiblingElement())
            made->parseChildElement(item);
    }
    return true;
}

// Until m_window is set, the size read from the layout stands in for the real client area.
int CBuildDialog::clientWidth() const { return m_window != nullptr ? m_window->clientWidth() : m_width; }

int CBuildDialog::clientHeight() const { return m_window != nullptr ? m_window->clientHeight() : m_height; }

void CBuildDialog::drawImages(cairo_t* target)
{
    const int width = clientWidth();
    const int height = clientHeight();
    // Records are painted in the order they were added, so a later picture covers an earlier one.
    for (const auto& record : m_images) {
        if (!record->visible || record->image == nullptr)
            continue;
        // Worked out at every paint, so a resized window or a size changed by an animation shows
        // at the next one.
        const SkinRect rect = computeAnchoredRect(width, height, record->pos);
        // A still picture is stretched to its placement. An animation uses only the left and top
        // of it, keeps its own size and moves on one frame with each paint.
        if (record->image->isStill())
            record->image->drawStretched(target, rect);
        else
            record->image->drawGifFrame(target, rect.left, rect.top);
    }
}

void CBuildDialog::drawStrings(cairo_t* target)
{
    const int width = clientWidth();
    const int height = clientHeight();
    CSkinResourceManager& resources = CSkinResourceManager::getInstance();
    for (const auto& record : m_strings) {
        if (!record->visible)
            continue;
        // Fonts are looked up by tag at paint time, so a String may stand before its Font in the
        // layout. An unknown tag falls back to the default font.
        const SkinFont* font = record->fontTag.empty() ? nullptr : resources.getFont(record->fontTag);
        if (font == nullptr)
            font = resources.defaultFont();
        drawSkinText(target, record->text, *font, record->color, computeAnchoredRect(width, height, record->pos),
                     record->format);
    }
}

// The pointer stays valid while records are added, because each one has its own heap block; the
// records are freed in the destructor.
SkinImageRecord* CBuildDialog::findImage(int id)
{
    for (const auto& record : m_images)
        if (record->id == id)
            return record.get();
    return nullptr;
}

SkinTextRecord* CBuildDialog::findString(int tag)
{
    for (const auto& record : m_strings)
        if (record->tag == tag)
            return record.get();
    return nullptr;
}
