/*
 * Builds the row of period buttons under a chart pane and keeps its marking and captions in step
 * with the pane's period. A click either opens the period picker or sets the period on the pane,
 * and applySkin works out the marked button again from the pane itself. The last button is
 * special: it carries the arrow, and its caption changes. Whenever a caption or width changes,
 * fitCaption has to run before placeArrow, because the arrow's place follows from the caption's
 * scale and position.
 */
#include "Classes/UIModule/ChartWindow/ChartBottomPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

// The tag is the period id handed to the pane, or kMoreTag for the picker; the key is the language
// key of the caption.
struct PeriodButton {
    int tag;
    const char* key;
};

// "more" has to stay last, because moreButton() takes the last button made.
const PeriodButton kPeriodButtons[ChartBottomPanel::kButtonCount] = {
    {22, "realTime"}, {1, "timeType1"},  {2, "timeType2"}, {14, "timeType14"},
    {4, "timeType4"}, {18, "timeType18"}, {5, "timeType5"}, {ChartBottomPanel::kMoreTag, "more"},
};

const Color3B& skinColour(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

}  // namespace

ChartBottomPanel* ChartBottomPanel::create(ChartWindow* pane, float width)
{
    auto* panel = new ChartBottomPanel();
    return autoreleasedIf(panel, panel->init(pane, width));
}

LangLabelTTF* ChartBottomPanel::captionOf(const PanelButton* button)
{
    // Null when the button has no label named "name". The callers here use the result unchecked,
    // so init gives every button its caption first.
    return dynamic_cast<LangLabelTTF*>(button->getChildByName("name"));
}

bool ChartBottomPanel::init(ChartWindow* pane, float width)
{
    if (!Node::init())
        return false;
    const float s = Quorvan::UIScale;
    m_pane = pane;
    setAnchorPoint(Vec2::ZERO);
    const Size size(width / kButtonCount, kButtonHeight * s);
    for (const PeriodButton& entry : kPeriodButtons) {
        PanelButton* button = PanelButton::createColorFrame(Color3B::WHITE, Color3B::WHITE, size);
        LangLabelTTF* caption = LangLabelTTF::create(entry.key, Quorvan::MainFontFile, 14 * s);
        if (button == nullptr || caption == nullptr || !button->addBorder(Color3B::WHITE, size))
            return false;
        button->setAnchorPoint(Vec2::ZERO);
        button->setTag(entry.tag);
        // The callback holds a plain pointer to the panel, so a button must not be clicked once
        // the panel is gone.
        button->clickCallback = [this](PanelButton* clicked) {
            if (clicked != nullptr)
                onPeriodButton(clicked);
        };
        caption->setAnchorPoint(Vec2(0.5f, 0.5f));
        caption->setPosition(size.width / 2, size.height / 2);
        caption->setName("name");
        button->addChild(caption);
        addChild(button);
        m_buttons.push_back(button);
    }
    Sprite* arrow = Sprite::createWithSpriteFrameName("expand_arrow.png");
    if (arrow == nullptr)
        return false;
    arrow->setName("arrow");
    moreButton()->addChild(arrow);
    m_arrow = arrow;
    // Captions are fitted only when all buttons and the arrow exist. Inside the loop above,
    // moreButton() would be the button just added, and fitCaption would read an arrow that is
    // still null.
    for (PanelButton* button : m_buttons)
        fitCaption(button);
    placeArrow();
    applySkin();
    return true;
}

void ChartBottomPanel::placeArrow()
{
    const Label* caption = captionOf(moreButton());
    // The content size ignores the label's scale, so the drawn width is worked out here. A caption
    // centred at 40 and drawn 30 wide puts the arrow at 40 + 15 + 8 = 63 at interface scale 1.
    const float captionWidth = caption->getContentSize().width * caption->getScaleX();
    m_arrow->setPosition(caption->getPositionX() + captionWidth / 2 + kArrowGap * Quorvan::UIScale,
                         caption->getPositionY());
}

// A caption wider than its button (narrow panes of many) is drawn smaller
// instead of being cut by its neighbour; "more" centres its caption and
// arrow together.
void ChartBottomPanel::fitCaption(PanelButton* button)
{
    const float s = Quorvan::UIScale;
    LangLabelTTF* caption = captionOf(button);
    const float buttonWidth = button->getContentSize().width;
    const bool more = button == moreButton();
    // At interface scale 1, a "more" button 60 wide with an arrow 10 wide reserves 8 + 5 = 13,
    // leaving 60 - 4 - 13 = 43 for the caption. A caption of 50 is scaled to 0.86 and centred at
    // 23.5, so it spans 2 to 45; the arrow, centred at 53, ends at 58, with 2 free on both sides.
    const float arrow = more ? kArrowGap * s + m_arrow->getContentSize().width / 2 : 0.0f;
    const float room = std::max(buttonWidth - 2 * kCaptionMargin * s - arrow, 0.0f);
    // This is the unscaled width, so repeated calls do not shrink the caption further.
    const float width = caption->getContentSize().width;
    const float scale = width > room && width > 0 ? room / width : 1.0f;
    caption->setScale(scale);
    if (more)
        caption->setPositionX((buttonWidth - arrow) / 2);
}

void ChartBottomPanel::layout(float width)
{
    const float s = Quorvan::UIScale;
    // At interface scale 1 a width of 405 gives (405 - 5) / 8 = 50 for each button, and the row
    // ends at 400.
    const float w = (width - 5 * s) / float(kButtonCount);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        PanelButton* button = m_buttons[i];
        const float height = button->getContentSize().height;
        button->setImageSize(Size(w, height));
        // Centred before fitCaption, which then shifts only the caption of "more" to make room for
        // the arrow.
        captionOf(button)->setPosition(w / 2, height / 2);
        button->setPosition(float(i) * w, 5 * s);
        fitCaption(button);
    }
    placeArrow();
}

void ChartBottomPanel::setLastButtonText(const std::string& key)
{
    captionOf(moreButton())->setLangKey(key, true);
    fitCaption(moreButton());
    placeArrow();
}

void ChartBottomPanel::onPeriodButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button->getTag() == kMoreTag) {
        Vec2 point = button->getParent()->convertToWorldSpace(button->getPosition());
        // With the zero anchor set in init this adds nothing, and the picker gets the button's
        // lower left corner in world coordinates.
        point.x += button->getAnchorPoint().x * button->getContentSize().width;
        PopupLayer::getInstance()->showSelectPanel(kPeriodPicker, m_pane, point);
    } else {
        markButton(button);
        if (m_pane != nullptr)
            m_pane->setChartPeriod(button->getTag());
        // One of the fixed buttons now shows the period, so the last one drops any period name it
        // carried.
        setLastButtonText("more");
    }
    if (m_pane != nullptr)
        m_pane->activate();
}

void ChartBottomPanel::applySkin()
{
    const int period = m_pane != nullptr ? m_pane->getChartPeriod() : -1;
    // The fallback when no tag matches. Period 5 marks the seventh button; period 3 has none, so
    // the last button is marked and its caption key becomes "timeType3".
    PanelButton* marked = moreButton();
    for (PanelButton* button : m_buttons) {
        button->setSelectedImageColor(skinColour(8));
        button->setLabelColor(skinColour(16));
        if (button->getTag() == period)
            marked = button;
    }
    m_arrow->setColor(skinColour(10));
    markButton(marked);
    // "more" names the period only while no other button does, however the
    // period changed.
    setLastButtonText(marked != moreButton() ? "more" : "timeType" + std::to_string(period));
}

void ChartBottomPanel::markButton(PanelButton* marked)
{
    // The shown period stands out: framed, on the highlight colour, in the
    // bright text colour.
    for (PanelButton* button : m_buttons) {
        // Every button is set on each call, so the one marked before is cleared without being
        // remembered.
        const bool on = button == marked;
        button->setSelected(on);
        button->setCaptionShown(on);
        button->setNormalImageColor(skinColour(on ? 8 : 17));
        captionOf(button)->setColor(skinColour(on ? 5 : 10));
    }
}
