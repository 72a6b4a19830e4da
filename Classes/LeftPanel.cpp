/*
 * Fills the column at the window's left edge with page buttons and a brand button inside a scroll
 * view, and routes their clicks. Every button shares one click handler and is told apart by its
 * tag. Creation makes the buttons first, then places and colours them; a change of size runs only
 * the placing again. The selected state is kept in the buttons themselves, as the shown caption
 * flag, which applySkin reads to restore the selection colours.
 */
#include "Classes/LeftPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/TessalPanel.h"
#include "Classes/WorldScene.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>

using namespace engine;

namespace {

// The index in both tables is the button's tag, which is also the page number given to
// switchLeftPanel, so the two must keep the same order.
const char* const kCaptionKeys[LeftPanel::kButtonCount] = {"favorites", "news", "rili", "quoteWall",
                                                           "orderRecordTitle"};
const char* const kImages[LeftPanel::kButtonCount] = {"left_favorites.png", "left_news.png", "left_rili.png",
                                                      "left_quoteWall.png", "left_order.png"};

constexpr int kSelectedSlot = 0;

const Color3B& skin(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

}  // namespace

LeftPanel* LeftPanel::create(const Color3B& colour, float width, float height)
{
    auto* panel = new LeftPanel();
    return autoreleasedIf(panel, panel->initPanel(colour, width, height));
}

float LeftPanel::contentTop(float height) const
{
    // At scale 1 a column 300 high still gets content of 360 and scrolls, while one 500 high gets
    // 500 and has nothing to scroll.
    return std::max(float(int(kButtonsHeight * Quorvan::UIScale)), height);
}

void LeftPanel::initContent()
{
    const float scale = Quorvan::UIScale;
    const float width = getContentSize().width;
    const float height = getContentSize().height;
    const float top = contentTop(height);
    m_scroll = MyScrollView::create(Size(width - 4 * scale, height), unsigned(kButtonSize * scale));
    // Without the scroll view the column stays empty; setPanelSize and applySkin test for the
    // members left null.
    if (m_scroll == nullptr)
        return;
    m_scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
    m_scroll->setAnchorPoint(Vec2::ZERO);
    m_scroll->setPosition(0, 0);
    m_scroll->setTouchEnabled(true);
    m_scroll->setMouseEnabled(true);
    m_scroll->setContentSize(Size(width, top));
    addChild(m_scroll);

    auto onClick = [this](PanelButton* button) { onButtonClicked(button); };
    for (int i = 0; i < kButtonCount; ++i) {
        PanelButton* button = PanelButton::createWithFiles(kImages[i], kImages[i], skin(9),
                                                           Size(kButtonSize * scale, kButtonSize * scale));
        // A button that cannot be made is left out and the rest keep their tags, so a position in
        // m_buttons need not equal a tag.
        if (button == nullptr)
            continue;
        button->setTag(i);
        button->setImagePositionRatio(0.5f, 0.65f);
        button->setHitArea(m_scroll);
        // The touch is left for others as well, so a drag that starts on a button can still scroll
        // the column.
        button->setSwallowTouches(false);
        button->clickCallback = onClick;
        LangLabelTTF* caption = LangLabelTTF::create(kCaptionKeys[i], Quorvan::MainFontFile, kCaptionSize * scale);
        if (caption != nullptr) {
            const Size& size = button->getContentSize();
            caption->setPosition(size.width / 2, size.height * 0.2f);
            caption->setName("name");
            button->addChild(caption, 1);
            m_labels.push_back(caption);
        }
        // Buttons go into the container, not the scroll view itself, so that they move with the
        // content.
        m_scroll->getContainer()->addChild(button);
        m_buttons.push_back(button);
    }
    m_brand = PanelButton::create("tessal_00.png", "tessal_00.png");
    if (m_brand != nullptr) {
        m_brand->setTag(kBrandTag);
        m_brand->setHitArea(m_scroll);
        m_brand->setSwallowTouches(false);
        m_brand->clickCallback = onClick;
        m_scroll->getContainer()->addChild(m_brand);
    }
    m_separator = Sprite::create();
    m_separator->setAnchorPoint(Vec2(1, 0));
    // The separator is a child of the column and not of the container, so it stays in place while
    // the buttons scroll.
    addChild(m_separator);
    // Both calls work on the finished lists, so they come after everything has been made.
    placeButtons(width, height);
    applySkin();
}

void LeftPanel::placeButtons(float width, float height)
{
    const float scale = Quorvan::UIScale;
    const float top = contentTop(height);
    // The place follows from the tag, so a missing button leaves its gap. With a content height of
    // 500 at scale 1, tag 0 is centred at 470 and tag 4 at 230. The five buttons take 300 of the
    // least height of 360, which leaves 60 at the bottom for the brand button.
    for (PanelButton* button : m_buttons)
        button->setPosition(width / 2, top - (float(button->getTag()) + 0.5f) * kButtonSize * scale);
    if (m_brand != nullptr)
        m_brand->setPosition(width / 2, kBrandY * scale);
    m_scroll->setViewSize(Size(width, height));
    m_scroll->setContentSize(Size(width, top));
    // The smallest offset brings the top of the content into view: for a column 300 high and
    // content of 360 it is -60. Every change of size therefore scrolls back to the first button.
    m_scroll->setContentOffset(m_scroll->minContainerOffset(), false);
    m_separator->setTextureRect(Rect(0, 0, kSeparatorWidth * scale, height));
    m_separator->setPosition(width, 0);
}

void LeftPanel::setPanelSize(float width, float height)
{
    setTextureRect(Rect(0, 0, width, height));
    setContentSize(Size(width, height));
    // Before the content is made, or when that failed, there is nothing to place.
    if (m_scroll != nullptr)
        placeButtons(width, height);
}

void LeftPanel::setButtonSelected(int index, bool selected)
{
    // The button is searched for by tag; an index that no button carries changes nothing.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        PanelButton* button = m_buttons[i];
        if (button->getTag() != index)
            continue;
        // The chosen page's icon and caption in the skin's selection
        // colour: colour 4 vanished on the chosen button's own.
        const Color3B& colour = skin(selected ? kSelectedSlot : 10);
        button->setImageColor(colour);
        if (i < m_labels.size())
            m_labels[i]->setColor(colour);
        // This flag is the record of the selection that applySkin reads later.
        button->setCaptionShown(selected);
    }
}

void LeftPanel::applySkin()
{
    setColor(skin(7));
    // Every button, the selected one included, first gets the plain colours.
    PanelButton::colorButtons(m_buttons, skin(8), 3);
    PanelButton::colorButtons(m_buttons, skin(10), 4);
    if (m_brand != nullptr) {
        m_brand->setNormalImageColor(skin(10));
        m_brand->setHoverColor(skin(5));
    }
    for (LangLabelTTF* label : m_labels)
        label->setColor(skin(10));
    // This has to come after the plain colours, which also covered the selected button and its
    // caption. The caption flag still tells which one was selected, and selecting it again
    // restores its colours.
    for (int i = 0; i < int(m_buttons.size()); ++i)
        if (m_buttons[size_t(i)]->isCaptionShown())
            setButtonSelected(m_buttons[size_t(i)]->getTag(), true);
    if (m_separator != nullptr)
        m_separator->setColor(skin(6));
}

void LeftPanel::onButtonClicked(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (!WorldScene::exists())
        return;
    WorldScene* world = WorldScene::getInstance();
    const int tag = button->getTag();
    // Tags 0 to 3 switch their page directly; the trading page, tag 4, depends on the login type.
    if (tag >= 0 && tag < kTradingTag) {
        world->switchLeftPanel(tag, true);
    } else if (tag == kTradingTag) {
        if (UserData::getInstance()->getLoginType() != 0)
            world->showNoInformationTip();
        else
            world->switchLeftPanel(kTradingTag, true);
    } else if (tag == kBrandTag) {
        Scene* running = Director::getInstance()->getRunningScene();
        // Without a running scene no popup is made, since there would be nothing to hold it.
        TessalPanel* popup = running != nullptr ? TessalPanel::create() : nullptr;
        if (popup == nullptr)
            return;
        running->addChild(popup, kPopupZOrder);
        popup->setAnchorPoint(Vec2::ZERO);
        // With the anchor at zero, the popup's bottom left corner lands on the button's bottom
        // left corner in the window.
        popup->setPositionInWindow(button->convertToWorldSpace(Vec2::ZERO));
        popup->showPanel();
    }
}
