/*
 * Builds the about popup from top to bottom: the logo, the version line, a column of language
 * texts, a closing text and two links. The column starts at the version line's top edge and works
 * its way down, because its wrapped texts have heights known only once the labels exist. Labels
 * are sorted into a title list and a body list as they are made, and applySkin() later colours
 * them from those lists. Both links share one click handler, which tells them apart by tag.
 */
#include "Classes/AboutPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/scene/Sprite.h"

#include <new>

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kVersionTop = 210;
constexpr float kTextX = 20;
constexpr float kClosingTextY = 70;
constexpr float kLinkY = 20;
constexpr float kLinkGap = 20;
constexpr int kTextZ = 10;

// One line of the column: its key, whether it wraps, whether it is a
// section title, its gap below the line above (that line's height is added
// when that line wraps) and its z-order.
struct ColumnRow {
    const char* key;
    bool wrapped;
    bool title;
    float gap;
    int z;
};
constexpr ColumnRow kColumn[] = {
    {"aboutUs", false, true, 30, 0},      {"aboutContent", true, false, 30, kTextZ},
    {"contactUs", false, true, 20, 0},    {"aboutAddress", true, false, 30, 0},
    {"aboutPostCode", false, false, 5, 0}, {"aboutTel", false, false, 20, 0},
    {"aboutEmail", false, false, 20, 0},
};

// The slots read in applySkin() are 3 for body texts, 4 and 5 for the links, 5 for titles and 6
// for the background.
const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

}  // namespace

// A failed init deletes the panel here, before autorelease, so a half-built panel is never handed
// out.
AboutPanel* AboutPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new (std::nothrow) AboutPanel();
    if (panel && panel->init(colour, size)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

bool AboutPanel::init(const Color3B& colour, const Size& size)
{
    const float s = Quorvan::UIScale;
    if (!initPanel(colour, size, true))
        return false;
    setAutoClose(false);
    setCloseOnOutside(true);
    setSwallowMode(kSwallowAll);
    setContentSize(size);

    // The logo is optional: without its frame the panel is still made and getLogo() gives null. A
    // missing label or link makes init fail instead.
    m_logo = Sprite::createWithSpriteFrameName("aboutLogo.png");
    if (m_logo) {
        m_logo->setAnchorPoint(Vec2(0, 1));
        m_logo->setPosition(0, size.height);
        addChild(m_logo);
    }

    // This is both the version's top edge and the column's starting point. At scale 1 and height
    // 640 it is 640 - 210 = 430.
    const float versionY = size.height - kVersionTop * s;
    Label* version = Label::create(getAppVersionText(), Quorvan::MainFontFile, kFontSize * s);
    if (!version)
        return false;
    version->setAnchorPoint(Vec2(0.5f, 1));
    version->setPosition(size.width / 2, versionY);
    addChild(version, kTextZ);
    m_bodyLabels.push_back(version);

    if (!addColumn(versionY, size.width))
        return false;

    // Centred and 80 points narrower than the panel, so a width of 420 leaves 340 for the text and
    // 40 on each side.
    LangLabelTTF* closing = LangLabelTTF::createFull("aboutText", Quorvan::MainFontFile, kFontSize * s,
                                                     Size(size.width - 80 * s, 0), TextHAlignment::CENTER,
                                                     TextVAlignment::TOP);
    if (!closing)
        return false;
    closing->setAnchorPoint(Vec2(0.5f, 1));
    closing->setPosition(size.width / 2, kClosingTextY * s);
    addChild(closing, kTextZ);
    m_bodyLabels.push_back(closing);

    // The first link ends 20 points left of the middle and the second starts 20 points right of
    // it, so the gap stays 40 however long the translated texts are. At width 420 the edges are at
    // 190 and 230.
    m_privacyButton = addLink("lookProtocal", Vec2(1, 0.5f), Vec2(size.width / 2 - kLinkGap * s, kLinkY * s));
    m_serviceButton = addLink("lookService", Vec2(0, 0.5f), Vec2(size.width / 2 + kLinkGap * s, kLinkY * s));
    if (!m_privacyButton || !m_serviceButton)
        return false;
    // openLink() reads the tag at the click, so setting it after addLink() is early enough. The
    // service link needs no tag of its own, only one that differs from this.
    m_privacyButton->setTag(kPrivacyTag);
    // Comes last because it colours what the label lists and the two link members hold by now.
    applySkin();
    return true;
}

bool AboutPanel::addColumn(float y, float width)
{
    const float s = Quorvan::UIScale;
    float aboveHeight = 0;
    for (const ColumnRow& row : kColumn) {
        LangLabelTTF* label =
            row.wrapped ? LangLabelTTF::createFull(row.key, Quorvan::MainFontFile, kFontSize * s,
                                                   Size(width - 2 * kTextX * s, 0), TextHAlignment::LEFT,
                                                   TextVAlignment::TOP)
                        : LangLabelTTF::create(row.key, Quorvan::MainFontFile, kFontSize * s);
        if (!label)
            return false;
        // The height added is that of a wrapped line above, otherwise 0. From y 430 at scale 1,
        // aboutUs lands at 400 and aboutContent at 370; if the latter is 90 high, contactUs lands
        // at 370 - 20 - 90 = 260.
        y -= row.gap * s + aboveHeight;
        label->setAnchorPoint(Vec2(0, 1));
        label->setPosition(kTextX * s, y);
        addChild(label, row.z);
        (row.title ? m_titleLabels : m_bodyLabels).push_back(label);
        aboveHeight = row.wrapped ? label->getContentSize().height : 0;
    }
    return true;
}

LangLabelButton* AboutPanel::addLink(const std::string& key, const Vec2& anchor, const Vec2& position)
{
    LangLabelButton* button = LangLabelButton::create(key, kFontSize * Quorvan::UIScale, false, true);
    if (!button)
        return nullptr;
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->clickCallback = [this](LangLabelButton* pressed) { openLink(pressed); };
    addChildButton(button);
    addChild(button);
    return button;
}

// The address comes from the configuration under the link's key, with the maker's site plus a
// fixed path passed as the fallback. Without a running application nothing is opened.
void AboutPanel::openLink(LangLabelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (!button)
        return;
    const bool privacy = button->getTag() == kPrivacyTag;
    const std::string fallback = std::string(Quorvan::MakerWebSite) + (privacy ? kPrivacyPath : kServicePath);
    const std::string address = ConfigDataBase::getString(privacy ? kPrivacyKey : kServiceKey, fallback);
    if (ApplicationProtocol* application = ApplicationProtocol::getRunning())
        application->openURL(address);
}

void AboutPanel::applySkin()
{
    PopuPanelBase::applySkin();
    tintBackground(skin()[6]);
    for (LangLabelButton* button : {m_privacyButton, m_serviceButton}) {
        // Covers a call made before init has created both links.
        if (button)
            button->setTextColor(skin()[4], skin()[5]);
    }
    for (Label* label : m_titleLabels)
        label->setColor(skin()[5]);
    for (Label* label : m_bodyLabels)
        label->setColor(skin()[3]);
}
