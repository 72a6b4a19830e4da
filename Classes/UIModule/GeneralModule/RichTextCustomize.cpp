/*
 * Parses mark-up into the engine's rich elements, then adjusts each one: texts get the requested
 * font size, pictures get a size that fits the width. A web picture that is not in the cache keeps
 * its address as its path and is entered in m_pendingImages. When the download arrives,
 * onImageLoaded goes through the static set of live texts, switches the matching elements to the
 * cached file and marks the text dirty. The next formatText lays it out again and tells the
 * owner's callback. Constructor and destructor keep that set, and with it the image listener, up
 * to date.
 */
#include "Classes/UIModule/GeneralModule/RichTextCustomize.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/InternetImageManager.h"
#include "engine/core/Image.h"
#include "engine/director/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/RichElementImage.h"
#include "engine/ui/RichElementText.h"

#include <algorithm>
#include <vector>

using namespace engine;
using namespace engine::ui;

// Holds each text from its constructor to its destructor, so a pointer found here is alive. Its
// address also serves as the key of the image listener.
std::unordered_set<RichTextCustomize*> RichTextCustomize::s_liveTexts;
// Read while mark-up is being prepared, so a change leaves existing texts as they are until their
// next setXmlText.
std::string RichTextCustomize::s_defaultColour;

namespace {

// The skin slot of text.
constexpr int kTextSlot = 5;
// No picture is drawn larger than this on a side (the largest texture the
// engine makes); a markup's size beyond it is cut to it.
constexpr float kMaxPictureSide = 16384;

}  // namespace

RichTextCustomize* RichTextCustomize::create(const std::string& markup, float width, Node* owner, float fontSize)
{
    auto* text = new RichTextCustomize();
    bool ready = text->init() && text->prepare(markup, width, fontSize);
    if (ready) {
        text->m_owner = owner;
    } else {
        // A failed parse may leave elements behind, so the error text starts from a fresh object.
        // It has no owner, and without one formatText runs no layout callback.
        text->release();
        text = new RichTextCustomize();
        ready = text->init() && text->prepare(kWrongXml, width, kWrongXmlFontSize);
    }
    if (!autoreleasedIf(text, ready))
        return nullptr;
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(width, 0));
    text->formatText();
    return text;
}

RichTextCustomize::RichTextCustomize()
{
    // One listener serves all texts: the first one alive registers it and the last one destroyed
    // removes it.
    if (s_liveTexts.empty())
        InternetImageManager::setListener(&s_liveTexts, &RichTextCustomize::onImageLoaded);
    s_liveTexts.insert(this);
}

RichTextCustomize::~RichTextCustomize()
{
    s_liveTexts.erase(this);
    if (s_liveTexts.empty())
        InternetImageManager::setListener(&s_liveTexts, nullptr);
}

// Order matters here: defaults go in before the parse, and the width is set before the pictures
// are sized. On a failed parse m_markup, m_fontSize and the content size keep their former values.
bool RichTextCustomize::prepare(const std::string& markup, float width, float fontSize)
{
    const float scale = Quorvan::UIScale;
    ValueMap defaults;
    defaults[KEY_FONT_FACE] = Value(Quorvan::MainFontFile);
    defaults[KEY_WRAP_MODE] = Value(int(WRAP_PER_CHAR));
    defaults[KEY_FONT_COLOR_STRING] =
        Value(s_defaultColour.empty() ? SkinDataBase::getInstance()->getRichTextColor() : s_defaultColour);
    defaults[KEY_FONT_SIZE] = Value(fontSize * scale);
    setDefaults(defaults);
    if (!appendXML(markup))
        return false;
    m_markup = markup;
    m_fontSize = fontSize;
    // applyImageSize reads this width as the room a picture may take.
    setContentSize(Size(width, 0));

    for (size_t i = 0; i < m_richElements.size(); ++i) {
        RichElement* element = m_richElements.at(i);
        if (element->getType() == RichElement::Type::TEXT) {
            auto* text = static_cast<RichElementText*>(element);
            // Each text element is rebuilt with everything it had except its font size, which
            // becomes fontSize times the interface scale, whatever size the parser gave it. With
            // 14 at scale 2 that is 28.
            m_richElements.replace(
                i, RichElementText::create(text->getTag(), text->getColor(), text->getOpacity(), text->getText(),
                                           text->getFontName(), fontSize * scale, text->getFlags(), text->getUrl(),
                                           text->getOutlineColor(), text->getOutlineSize(), text->getShadowColor(),
                                           text->getShadowOffset(), text->getShadowBlurRadius(),
                                           text->getGlowColor()));
            continue;
        }
        if (element->getType() != RichElement::Type::IMAGE)
            continue;
        auto* image = static_cast<RichElementImage*>(element);
        const std::string address = TrimSpaces(image->getFilePath());
        // The trimmed form is stored because it is also the key in m_pendingImages, which
        // onImageLoaded compares with.
        image->setFilePath(address);
        if (!IsWebAddress(address)) {
            applyImageSize(image, localImageSize(address));
            continue;
        }
        const std::string cached = getImageCachePath(address, false);
        // A cached picture counts as local, whether it is already a texture or still a file on
        // disk.
        if (Director::getInstance()->getTextureCache()->getTextureForKey(cached) ||
            BinaryReader::IsFileExist(cached)) {
            image->setFilePath(cached);
            applyImageSize(image, localImageSize(cached));
        } else {
            // Entered before the request, so an answer that came during the call would already
            // find this text waiting. The element keeps its web address and its mark-up size until
            // then.
            m_pendingImages.insert(address);
            InternetImageManager::getInstance()->loadImage(address);
        }
    }
    m_layoutPending = false;
    // Without a default colour the skin's colour goes over every text element, including those the
    // mark-up coloured itself.
    if (s_defaultColour.empty())
        applySkin();
    m_formatTextDirty = true;
    return true;
}

// Looks in the texture cache first, then on disk, then among the sprite frames; the first hit
// decides. A file is decoded just to learn its size, and one that cannot be decoded gives an empty
// size, which applyImageSize ignores.
Size RichTextCustomize::localImageSize(const std::string& name)
{
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->getTextureForKey(name))
        return texture->getContentSize();
    if (BinaryReader::IsFileExist(name)) {
        auto* image = new Image();
        Size size;
        if (image->initWithImageFile(name))
            size = Size(float(image->getWidth()), float(image->getHeight()));
        image->release();
        return size;
    }
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        m_pixelSize = true;
        return frame->getOriginalSize();
    }
    return Size::ZERO;
}

void RichTextCustomize::applyImageSize(RichElementImage* element, const Size& size)
{
    if (size.width == 0 && size.height == 0)
        return;
    // An element size of -1 stands for a side the mark-up left open, which then takes the
    // picture's own. Each side is chosen by itself, so giving only a width leaves the height at
    // the picture's.
    float width = element->getWidth() == -1 ? size.width : float(element->getWidth());
    float height = element->getHeight() == -1 ? size.height : float(element->getHeight());
    if (!m_pixelSize) {
        width *= Quorvan::UIScale;
        height *= Quorvan::UIScale;
    }
    const float room = getContentSize().width;
    if (width > room) {
        // The height must be computed before the width is overwritten. A picture of 400 x 100 in a
        // room of 200 becomes 200 / 400 * 100 = 50 high and 200 wide.
        height = room / width * height;
        width = room;
    }
    element->setWidth(int(std::min(width, kMaxPictureSide)));
    element->setHeight(int(std::min(height, kMaxPictureSide)));
}

bool RichTextCustomize::setXmlText(const std::string& markup, float width)
{
    const Vec2 anchor = getAnchorPoint();
    m_richElements.clear();
    // Downloads asked for by the old content no longer concern this text, so their arrival must
    // not mark it dirty.
    m_pendingImages.clear();
    const bool parsed = prepare(markup, width, m_fontSize);
    m_formatTextDirty = true;
    formatText();
    setAnchorPoint(anchor);
    return parsed;
}

void RichTextCustomize::onImageLoaded(const std::string& address, Image* image)
{
    if (!image || address.empty())
        return;
    const Size size(float(image->getWidth()), float(image->getHeight()));
    // The loop runs over a copy, so the set may change meanwhile. The membership test below comes
    // first because a text destroyed in between must not be touched through its pointer.
    const std::vector<RichTextCustomize*> texts(s_liveTexts.begin(), s_liveTexts.end());
    for (RichTextCustomize* text : texts) {
        if (s_liveTexts.count(text) == 0 || text->m_pendingImages.erase(address) == 0)
            continue;
        for (RichElement* element : text->m_richElements) {
            if (element->getType() != RichElement::Type::IMAGE)
                continue;
            auto* picture = static_cast<RichElementImage*>(element);
            if (TrimSpaces(picture->getFilePath()) != address)
                continue;
            picture->setFilePath(getImageCachePath(address, false));
            text->applyImageSize(picture, size);
        }
        // Nothing is laid out here; m_layoutPending tells the next formatText that a late picture
        // was the cause.
        text->m_formatTextDirty = true;
        text->m_layoutPending = true;
    }
}

void RichTextCustomize::formatText()
{
    // Noted before the base class lays out, since that clears the dirty flag. The pending flag is
    // still set while the callback runs.
    const bool needed = m_formatTextDirty;
    RichText::formatText();
    if (!needed)
        return;
    if (m_layoutPending && m_owner && m_layoutCallback)
        m_layoutCallback(this);
    m_layoutPending = false;
}

void RichTextCustomize::applySkin()
{
    const Color3B& colour = SkinDataBase::getInstance()->getCurSkinColor()[kTextSlot];
    for (RichElement* element : m_richElements) {
        if (element->getType() == RichElement::Type::TEXT)
            element->setColor(colour);
    }
    m_formatTextDirty = true;
}
