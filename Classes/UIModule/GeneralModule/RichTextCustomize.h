#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/ui/RichText.h"

#include <functional>
#include <set>
#include <string>
#include <unordered_set>

namespace engine {
class Image;
}
namespace engine::ui {
class RichElementImage;
}

// The application's rich text: the engine's mark-up laid out in a given
// width, in the application's font, wrapped at any character, in the skin's
// text colour, with font sizes multiplied by the interface scale. Pictures
// may be local files, sprite frames or web addresses: a web picture comes
// from the picture cache when it is there, else it is downloaded and laid
// in when it arrives, after which the owner's layout callback runs. Pictures
// wider than the text shrink to its width. Mark-up that does not parse shows
// "Wrong XML". Main thread only.
class RichTextCustomize : public engine::ui::RichText, public SkinNode {
public:
    using LayoutCallback = std::function<void(RichTextCustomize* text)>;

    static constexpr const char* kWrongXml = "Wrong XML";
    static constexpr float kWrongXmlFontSize = 12;

    // Autoreleased; a text showing "Wrong XML" (without owner) when the
    // mark-up does not parse.
    static RichTextCustomize* create(const std::string& markup, float width, engine::Node* owner, float fontSize);
    // The colour ("#rrggbb") of every rich text made afterwards instead of
    // the skin's; empty: the skin's.
    static void setDefaultColorText(const std::string& colour) { s_defaultColour = colour; }
    // A picture arrived: every text waiting for the address lays it in.
    static void onImageLoaded(const std::string& address, engine::Image* image);

    // Replaces the content with the mark-up laid out in the width, keeping
    // the anchor point. False when it does not parse.
    bool setXmlText(const std::string& markup, float width);

    virtual const std::string& getMarkup() const { return m_markup; }
    // Stores the text only; nothing is parsed.
    virtual void setMarkup(const std::string& markup) { m_markup = markup; }
    virtual engine::Node* getOwner() const { return m_owner; }
    virtual void setOwner(engine::Node* owner) { m_owner = owner; }
    virtual bool isLayoutPending() const { return m_layoutPending; }
    virtual void setLayoutPending(bool pending) { m_layoutPending = pending; }
    virtual int getOwnerValue() const { return m_ownerValue; }
    virtual void setOwnerValue(int value) { m_ownerValue = value; }
    virtual bool isPixelSize() const { return m_pixelSize; }
    virtual void setPixelSize(bool pixelSize) { m_pixelSize = pixelSize; }
    virtual float getFontSize() const { return m_fontSize; }
    virtual void setFontSize(float size) { m_fontSize = size; }
    virtual const LayoutCallback& getLayoutCallback() const { return m_layoutCallback; }
    virtual void setLayoutCallback(const LayoutCallback& callback) { m_layoutCallback = callback; }

    // Lays out when needed; after a layout that follows a late picture, the
    // layout callback runs (only with an owner).
    void formatText() override;
    // Text and links take the skin's text colour.
    void applySkin() override;

    const std::set<std::string>& getPendingImages() const { return m_pendingImages; }

protected:
    RichTextCustomize();
    ~RichTextCustomize() override;

private:
    // Reads the mark-up into elements and prepares them for the width.
    bool prepare(const std::string& markup, float width, float fontSize);
    // The size a local picture (texture, file or sprite frame) is shown at
    // before scaling; (0, 0) when there is none.
    engine::Size localImageSize(const std::string& name);
    void applyImageSize(engine::ui::RichElementImage* element, const engine::Size& size);

    static std::unordered_set<RichTextCustomize*> s_liveTexts;
    static std::string s_defaultColour;

    std::string m_markup;
    engine::Node* m_owner = nullptr;
    bool m_layoutPending = false;
    int m_ownerValue = 0;
    bool m_pixelSize = false;
    float m_fontSize = 0;
    LayoutCallback m_layoutCallback;
    std::set<std::string> m_pendingImages;
};
