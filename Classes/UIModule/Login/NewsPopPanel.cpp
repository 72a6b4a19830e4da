/*
 * Takes waiting bulletins one at a time from UserNewsManager and shows each in a panel that
 * resizes to its text. showNext is the way in: it updates an open panel, puts off opening while a
 * dialog shows, or creates one. Creation pops the first bulletin, and the button or a deletion of
 * the shown one pops the next through showNews, where a null item ends the run and hides the
 * panel. s_current marks the open panel and is given up in hidePanel, before the node itself is
 * removed. A scheduled poll does the waiting.
 */
#include "Classes/UIModule/Login/NewsPopPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/RichTextCustomize.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "Classes/WorldScene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScheduleSelector.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

using namespace engine;

NewsPopPanel* NewsPopPanel::s_current = nullptr;

namespace {

constexpr float kWidth = 480;
constexpr float kTextSize = 14;

// Kind 3 gives the language key "news_name_3". The longest int adds 11 characters to the 10 of the
// prefix, so 32 bytes hold any kind.
std::string kindKey(int kind)
{
    char key[32];
    snprintf(key, sizeof key, "news_name_%d", kind);
    return key;
}

// A dialog darkens the main window, or a menu or picker is open there. The
// docked pages that are popups themselves neither darken nor close on a
// press outside, and do not hold the bulletins back.
bool dialogOpen()
{
    return PopuPanelBase::isMainWindowDimmed() || !PopuPanelBase::getOpenPopups().empty();
}

// Shows the waiting bulletins once no dialog is open any more.
class DialogWait : public Ref {
public:
    static DialogWait* getInstance()
    {
        // Made with new and not released here, so the scheduler's target stays alive between
        // waits.
        static DialogWait* wait = new DialogWait();
        return wait;
    }

    void start()
    {
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        // showNext may run many times while one dialog is open; the check keeps all those calls on
        // a single poll.
        if (!scheduler->isScheduled(scheduleSelector(&DialogWait::check), this))
            scheduler->schedulePoll(scheduleSelector(&DialogWait::check), this, NewsPopPanel::kWaitSeconds, false);
    }

private:
    void check(float /*elapsed*/)
    {
        if (dialogOpen())
            return;
        // Stopped before showNext runs: should that call start a new wait, stopping afterwards
        // would cancel it and leave the bulletins waiting.
        Director::getInstance()->getScheduler()->unscheduleSelector(scheduleSelector(&DialogWait::check), this);
        NewsPopPanel::showNext();
    }
};

}  // namespace

NewsPopPanel::~NewsPopPanel()
{
    // By now s_current may point to a newer panel, because hidePanel gives it up before this node
    // is destroyed. Only a panel that is still the current one clears it.
    if (s_current == this)
        s_current = nullptr;
}

NewsPopPanel* NewsPopPanel::create()
{
    auto* panel = new NewsPopPanel();
    return autoreleasedIf(panel, panel->init());
}

void NewsPopPanel::showNext()
{
    if (UserNewsManager::getInstance()->getPopupCount() == 0)
        return;
    // The bulletin on screen is not replaced by a new arrival. Only the button's text changes, and
    // the new one shows when its turn comes.
    if (s_current != nullptr) {
        s_current->refreshButton();
        return;
    }
    if (dialogOpen()) {
        DialogWait::getInstance()->start();
        return;
    }
    PopupLayer* layer = PopupLayer::getInstance();
    // init pops a bulletin from the queue, so the layer is checked first: without one, create is
    // not called and the bulletin goes on waiting.
    NewsPopPanel* panel = layer != nullptr ? create() : nullptr;
    if (panel == nullptr)
        return;
    s_current = panel;
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    panel->setPosition(window.width * 0.5f, window.height * 0.5f);
    layer->addChild(panel, PopupLayer::kPopupZOrder);
    panel->showPanel();
}

void NewsPopPanel::setCenter(float width, float height)
{
    if (s_current != nullptr)
        s_current->setPosition(width * 0.5f, height * 0.5f);
}

bool NewsPopPanel::init()
{
    const float s = Quorvan::UIScale;
    const SkinColorRecord& colours = SkinDataBase::getInstance()->getCurSkinColor();
    const UserNewsItem* item = UserNewsManager::getInstance()->popNextPopup();
    // A null item stops here before initPanel is called, and create then has a failed init to deal
    // with.
    if (item == nullptr || !initPanel(colours[7], Size(kWidth * s, 200 * s), false))
        return false;
    // A notice, not a question: the window stays undimmed and usable under
    // it, so a press outside does not close it (nor is it taken); Esc does.
    setMaskShown(false);
    setAutoClose(false);

    Sprite* content = Sprite::create();
    content->setTextureRect(Rect(0, 0, kWidth * s, 100 * s));
    content->setColor(Color3B(28, 31, 46));
    content->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(content, 1, kContentTag);

    LangLabelTTF* kind = LangLabelTTF::create("news_name_0", Quorvan::MainFontFile, 14 * s);
    Label* caption = Label::create("", Quorvan::MainFontFile, 11 * s);
    const float textWidth = kWidth * s - 50 * s;
    RichTextCustomize* title = RichTextCustomize::create("", textWidth, nullptr, kTextSize);
    RichTextCustomize* text = RichTextCustomize::create("", textWidth, nullptr, kTextSize);
    Sprite* icon = Sprite::createWithSpriteFrameName("transactionBulletin.png");
    if (!kind || !caption || !title || !text)
        return false;
    for (Node* node : {static_cast<Node*>(kind), static_cast<Node*>(caption), static_cast<Node*>(title),
                       static_cast<Node*>(text)})
        node->setAnchorPoint(Vec2(0, 1));
    content->addChild(kind, 1, kKindTag);
    content->addChild(caption, 1, kCaptionTag);
    content->addChild(title, 1, kTitleTag);
    content->addChild(text, 1, kTextTag);
    // The icon is optional, here and in showNews, whereas a missing label makes init fail, since
    // showNews uses the four text nodes without a check.
    if (icon != nullptr) {
        icon->setAnchorPoint(Vec2(0, 0.5f));
        content->addChild(icon, 1, kIconTag);
    }

    PanelButton* button = createColorButtonAt(kButtonTag, Vec2::ZERO, Vec2(1, 0.5f), Size(90 * s, 28 * s),
                                              colours[2], colours[3], this, [this](PanelButton*) { onButton(); });
    LangLabelTTF* label = LangLabelTTF::create("btnClose", Quorvan::MainFontFile, 13 * s);
    if (button == nullptr || label == nullptr)
        return false;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(button->getContentSize().width * 0.5f, button->getContentSize().height * 0.5f);
    // The scene's dark on the button's green: light text hardly showed there.
    label->setColor(colours[4]);
    button->addChild(label, 10, kButtonLabelTag);
    // The handler captures this and can pop bulletins. hidePanel drops it, so a hidden panel
    // awaiting removal takes nothing more from the queue.
    m_listeners.add(WorldScene::kRemoveUserNewsEvent, [this](EventCustom*) { onNewsRemoved(); });
    showNews(item);
    return true;
}

void NewsPopPanel::onNewsRemoved()
{
    // An empty id means nothing is shown. An id that is no longer found means the shown bulletin
    // was the one deleted; any other deletion can only change how many wait, hence the button's
    // text.
    if (!m_newsId.empty() && UserNewsManager::getInstance()->findItem(m_newsId) == nullptr)
        showNews(UserNewsManager::getInstance()->popNextPopup());
    else
        refreshButton();
}

void NewsPopPanel::refreshButton()
{
    auto* button = getChildByTag(kButtonTag);
    auto* label = button != nullptr ? dynamic_cast<LangLabelTTF*>(button->getChildByTag(kButtonLabelTag)) : nullptr;
    if (label != nullptr)
        label->setLangKey(UserNewsManager::getInstance()->getPopupCount() == 0 ? "btnClose" : "nextNews", true);
}

void NewsPopPanel::showNews(const UserNewsItem* item)
{
    if (item == nullptr) {
        hidePanel();
        return;
    }
    // The id is copied because the item may be deleted while it is on screen; onNewsRemoved looks
    // it up again by this id.
    m_newsId = item->id;
    refreshButton();
    const float s = Quorvan::UIScale;
    Node* content = getChildByTag(kContentTag);
    auto* kind = dynamic_cast<LangLabelTTF*>(content->getChildByTag(kKindTag));
    auto* caption = dynamic_cast<Label*>(content->getChildByTag(kCaptionTag));
    auto* title = dynamic_cast<RichTextCustomize*>(content->getChildByTag(kTitleTag));
    auto* text = dynamic_cast<RichTextCustomize*>(content->getChildByTag(kTextTag));
    const float textWidth = kWidth * s - 50 * s;
    kind->setLangKey(kindKey(item->type), true);
    caption->setString(item->text4);
    title->setXmlText(item->text2, textWidth);
    text->setXmlText(item->text3, textWidth);

    const float titleHeight = title->getTextHeight();
    // The 115 covers the kind and caption rows, the gaps and the bottom margin. At scale 1, a
    // title 20 high and a text 60 high give 195: the title's top is at 125, the text's top at 95,
    // and its end at 35.
    const float height = titleHeight + text->getTextHeight() + 115 * s;
    kind->setPosition(80 * s, height);
    caption->setPosition(80 * s, height - 30 * s);
    title->setPosition(25 * s, height - 70 * s);
    text->setPosition(25 * s, height - 70 * s - titleHeight - 10 * s);
    if (Node* icon = content->getChildByTag(kIconTag))
        icon->setPosition(25 * s, height - 30 * s);
    static_cast<Sprite*>(content)->setTextureRect(Rect(0, 0, kWidth * s, height));

    const float width = getContentSize().width;
    // The panel is 110 higher than the content, which sits 20 above the middle. With content 195
    // high the panel is 305 and the content spans 75 to 270, leaving the button its strip at the
    // bottom.
    setContentSize(Size(width, height + 110 * s));
    content->setPosition(width * 0.5f, getContentSize().height * 0.5f + 20 * s);
    if (Node* button = getChildByTag(kButtonTag))
        button->setPosition(width - 25 * s, 30 * s);
}

void NewsPopPanel::onButton()
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // The same press serves both button texts: with nothing left to pop, showNews gets null and
    // hides the panel.
    showNews(UserNewsManager::getInstance()->popNextPopup());
}

void NewsPopPanel::onKeyReleased(EventKeyboard::KeyCode key, Event* event)
{
    // It holds the scene's keys while it shows but is not on the open stack.
    if (takesEscapeOffStack(key, event))
        hidePanel();
}

void NewsPopPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_newsId.clear();
    m_listeners.removeAll();
    if (s_current == this)
        s_current = nullptr;
    // Removal waits for the action to run, because hidePanel can be reached from the panel's own
    // button, whose handler must return before the button is destroyed.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
    if (WorldScene* world = WorldScene::getInstance())
        world->setKeyboardEnabled(true);
}
