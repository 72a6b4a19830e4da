/*
 * Builds the panel that reports an order's result, top to bottom: header, mark, message and rows.
 * The helpers each add one part and return false when it cannot be made, which ends the building.
 * initHeader has to run first, since it gives the panel its size and frame, and applySkin last,
 * when the parts it colours exist. The part pointers are kept so that a later skin change can
 * recolour them.
 */
#include "Classes/UIModule/PopuPanel/RemindTransactionSuccess.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kRowFontSize = 11;
constexpr float kWidth = 300;
constexpr float kHeight = 150;
constexpr float kHeaderHeight = 30;
constexpr int kHeaderZ = 1;
// Heights of the row centres above the panel's bottom, in points before scaling. There is one for
// each entry of Rows; initResult indexes both with the same counter, so their lengths must stay
// equal.
constexpr float kRowHeights[] = {55, 35, 15};

}  // namespace

RemindTransactionSuccess* RemindTransactionSuccess::create(const std::string& title, const std::string& message,
                                                           const Rows& rows)
{
    auto* p = new RemindTransactionSuccess();
    return autoreleasedIf(p, p->initResult(title, message, rows));
}

bool RemindTransactionSuccess::initHeader(const std::string& title)
{
    const float scale = Quorvan::UIScale;
    if (!initRect(Size(kWidth * scale, kHeight * scale)) || !addFrame())
        return false;
    m_header = Sprite::create();
    m_header->setTextureRect(Rect(0, 0, kWidth * scale, kHeaderHeight * scale));
    // Hung by its top left corner at the panel's top, the header covers heights 120 to 150 of the
    // 150 points.
    m_header->setAnchorPoint(Vec2(0, 1));
    m_header->setPosition(0, kHeight * scale);
    addChild(m_header, kHeaderZ);

    // The empty fallback makes the lookup a test: a title found in the table becomes a language
    // label, and one that is not found is shown literally.
    if (!LanguageDataBase::getTextOr(title, "").empty())
        m_title = LangLabelTTF::createFull(title, Quorvan::MainFontFile, kFontSize * scale, Size(280 * scale, 0),
                                           TextHAlignment::LEFT, TextVAlignment::TOP);
    else
        m_title = Label::create(title, Quorvan::MainFontFile, kFontSize * scale);
    m_closeButton = createCloseButton();
    if (!m_title || !m_closeButton)
        return false;
    m_title->setAnchorPoint(Vec2(0, 1));
    m_title->setPosition(20 * scale, 20 * scale);
    m_header->addChild(m_title);
    // The title's width depends on the button's, so the button is made before this step. At scale
    // 1, a 20-wide button leaves the title 300 - 30 - 20 = 250; a longer title wraps.
    m_title->setDimensions(kWidth * scale - 30 * scale - m_closeButton->getContentSize().width, 0);
    m_closeButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_closeButton->setPosition(275 * scale, kHeaderHeight * scale / 2);
    m_header->addChild(m_closeButton);
    return true;
}

bool RemindTransactionSuccess::addMark(const std::string& frameName, float y)
{
    Sprite* mark = Sprite::createWithSpriteFrameName(frameName);
    if (!mark)
        return false;
    mark->setPosition(150 * Quorvan::UIScale, y * Quorvan::UIScale);
    addChild(mark);
    return true;
}

bool RemindTransactionSuccess::addMessage(const std::string& message, float fontSize, float y)
{
    const float scale = Quorvan::UIScale;
    m_message = Label::create(message, Quorvan::MainFontFile, fontSize * scale);
    if (!m_message)
        return false;
    m_message->setAnchorPoint(Vec2(0.5f, 1));
    m_message->setPosition(150 * scale, y * scale);
    addChild(m_message);
    return true;
}

bool RemindTransactionSuccess::initResult(const std::string& title, const std::string& message, const Rows& rows)
{
    const float scale = Quorvan::UIScale;
    // The mark's centre at 110 and the message's top at 90 leave the space below for the rows, the
    // highest of which is centred at 55.
    if (!initHeader(title) || !addMark("ic_order_success.png", 110) || !addMessage(message, kFontSize, 90))
        return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = kRowHeights[i] * scale;
        Label* key = LangLabelTTF::create(rows[i].first, Quorvan::MainFontFile, kRowFontSize * scale);
        Label* value = Label::create(rows[i].second, Quorvan::MainFontFile, kRowFontSize * scale);
        if (!key || !value)
            return false;
        // Keys are anchored at their left edge at 20 and values at their right edge at 280, so
        // both columns keep a 20-point margin however long the texts are.
        key->setAnchorPoint(Vec2(0, 0.5f));
        key->setPosition(20 * scale, y);
        value->setAnchorPoint(Vec2(1, 0.5f));
        value->setPosition(280 * scale, y);
        addChild(key);
        addChild(value);
        m_rowLabels.push_back(key);
        m_rowLabels.push_back(value);
    }
    applySkin();
    return true;
}

void RemindTransactionSuccess::colourParts(const Color3B& title, const Color3B& message, const Color3B& close)
{
    // The panel colour is the same for both kinds of result; only the other three colours come
    // from the caller. The null checks allow a call while some parts have not been made.
    const Color3B& panel = SkinDataBase::getInstance()->getCurSkinColor()[17];
    setColor(panel);
    if (getFrame())
        getFrame()->setColor(panel);
    if (m_header)
        m_header->setColor(panel);
    if (m_title)
        m_title->setColor(title);
    if (m_message)
        m_message->setColor(message);
    if (m_closeButton)
        m_closeButton->setImageColor(close);
}

void RemindTransactionSuccess::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    colourParts(skin[2], skin[5], skin[5]);
    // colourParts does not know the rows, so they are coloured separately here.
    for (Label* label : m_rowLabels)
        label->setColor(skin[5]);
}
