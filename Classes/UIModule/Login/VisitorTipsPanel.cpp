#include "Classes/UIModule/Login/VisitorTipsPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/MiniWindow.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Once made, never again in this run.
bool s_made = false;

constexpr float kFontSize = 14;

const SkinColorRecord& skin() { return SkinDataBase::getInstance()->getCurSkinColor(); }

// The mini window while it stands in for the main window, else null.
MiniWindow* standInWindow()
{
    if (!WorldScene::isMiniWindowMode())
        return nullptr;
    MiniWindow* mini = MiniWindow::ifMade();
    return mini != nullptr && mini->getScene() != nullptr ? mini : nullptr;
}

}  // namespace

VisitorTipsPanel* VisitorTipsPanel::create(const Color3B& colour)
{
    auto* panel = new VisitorTipsPanel();
    return autoreleasedIf(panel, panel->initWithColour(colour));
}

void VisitorTipsPanel::install()
{
    // The start of a run: none made yet.
    s_made = false;
    WorldNeighbours::visitorTips = showVisitorTips;
}

bool VisitorTipsPanel::initWithColour(const Color3B& colour)
{
    const float scale = Quorvan::UIScale;
    const float w = kWidth * scale;
    const float h = kHeight * scale;
    setShowType(kDrop);
    setMaskShown(false);
    setAutoClose(false);
    if (!initPanel(colour, Size(w, h), true))
        return false;

    Sprite* line = Sprite::create();
    line->setTextureRect(Rect(0, 0, 2 * scale, h));
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(0, 0);
    line->setName("line");
    addChild(line);

    Sprite* icon = Sprite::createWithSpriteFrameName("ic_tips.png");
    LangLabelTTF* title = LangLabelTTF::create("visitorName", Quorvan::MainFontFile, kFontSize * scale);
    LangLabelTTF* content = LangLabelTTF::create("visitor_tips", Quorvan::MainFontFile, kFontSize * scale);
    if (!icon || !title || !content)
        return false;
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(22 * scale, h / 2);
    icon->setName("icon");
    addChild(icon);

    title->setColor(Color3B::WHITE);
    title->setAnchorPoint(Vec2(0, 1));
    title->setPosition(57 * scale, h - 8 * scale);
    title->setName("title");
    addChild(title);

    content->setColor(Color3B::WHITE);
    content->setAnchorPoint(Vec2(0, 1));
    content->setPosition(57 * scale, h - 30 * scale);
    content->setAlignment(TextHAlignment::LEFT, content->getVerticalAlignment());
    content->setDimensions(w - 110 * scale, 0);
    content->setName("content");
    addChild(content);

    PanelButton* close = addCloseButton(
        [this](PanelButton*) {
            playEffectIfEnabled("res/audio/mouseHover.mp3");
            hidePanel();
        },
        kCloseTag);
    if (!close)
        return false;
    close->setPosition(w - 30 * scale, h / 2);
    applySkin();
    return true;
}

void VisitorTipsPanel::place()
{
    const float scale = Quorvan::UIScale;
    MiniWindow* mini = isInMainWindow() ? nullptr : MiniWindow::ifMade();
    const Size window = mini != nullptr ? mini->getSize() : Director::getInstance()->getWinSizeForView(nullptr);
    setPosition(window.width - kRightMargin * scale, window.height - kTopMargin * scale);
}

void VisitorTipsPanel::placeAndShow()
{
    place();
    showPanel();
}

void VisitorTipsPanel::showPanel()
{
    // Auto-close before the base shows it, so that it goes on the open
    // stack: it holds the scene's keys while it shows, and Esc must reach it
    // as it reaches any popup (else Esc did nothing until a press outside).
    setAutoClose(true);
    PopuPanelBase::showPanel();
}

void VisitorTipsPanel::hidePanel()
{
    // The popup base gives the main scene its input back once no other
    // popup shows.
    PopuPanelBase::hidePanel();
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

void VisitorTipsPanel::onWindowResized(float /*width*/, float /*height*/)
{
    place();
}

void VisitorTipsPanel::centerInWindow(int /*width*/, int /*height*/)
{
    place();
}

void VisitorTipsPanel::applySkin()
{
    PopuPanelBase::applySkin();
    const SkinColorRecord& colours = skin();
    if (Node* line = getChildByName("line"))
        line->setColor(colours[2]);
    if (Node* title = getChildByName("title"))
        title->setColor(colours[5]);
    if (Node* content = getChildByName("content"))
        content->setColor(colours[10]);
    tintBackground(colours[7]);
}

void showVisitorTips()
{
    if (s_made || UserData::getInstance()->getLoginType() == 0)
        return;
    VisitorTipsPanel* panel = VisitorTipsPanel::create(skin()[7]);
    if (panel == nullptr)
        return;
    s_made = true;
    // Hidden until it is placed: the scene may still move its popups about.
    panel->setVisible(false);
    // While the main window is away the user looks at the mini window.
    if (MiniWindow* mini = standInWindow()) {
        panel->setInMainWindow(false);
        mini->getScene()->addChild(panel, VisitorTipsPanel::kZOrder);
    } else {
        WorldScene::getInstance()->addChild(panel, VisitorTipsPanel::kZOrder);
    }
    panel->setAnchorPoint(Vec2(1, 1));
    panel->setPosition(0, 0);
    panel->runAction(Sequence::create(DelayTime::create(VisitorTipsPanel::kShowDelay),
                                      CallFunc::create([panel] { panel->placeAndShow(); })));
}
