/*
 * Builds a popup with a title, a close button and two wrapped texts that meet at one horizontal
 * line. create hands a new panel to init, which gives up at the first part that cannot be made.
 * The two labels are kept in m_labels so that applySkin can colour them again after the base class
 * has done its own share.
 */
#include "Classes/UIModule/Transaction/TransactionTipPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kTitleHeight = 30;
constexpr float kTextMargin = 70;
constexpr float kTextLine = 100;

}  // namespace

TransactionTipPanel* TransactionTipPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new TransactionTipPanel();
    return autoreleasedIf(panel, panel->init(colour, size));
}

bool TransactionTipPanel::init(const Color3B& colour, const Size& size)
{
    const float s = Quorvan::UIScale;
    if (!initPanel(colour, size, true))
        return false;
    addTitle(Size(size.width, kTitleHeight * s), "aboutOrder", true, kFontSize * s);
    setSwallowMode(kSwallowAll);
    PanelButton* close = addCloseButton(
        [this](PanelButton*) {
            playEffectIfEnabled("res/audio/mouseHover.mp3");
            hidePanel();
        },
        kCloseTag);
    if (close == nullptr)
        return false;
    // At scale 1 a panel 401 wide puts the line at x 200, cut to a whole point, and y 100. Anchor
    // 0 rests the first text's bottom edge on it, anchor 1 hangs the second from it.
    const Vec2 line(float(int(size.width / 2)), kTextLine * s);
    int zOrder = 10;
    for (const auto& [key, anchorY] : {std::pair<const char*, float>{"orderText1", 0}, {"orderText2", 1}}) {
        LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * s);
        if (label == nullptr)
            return false;
        label->setDimensions(size.width - kTextMargin * s, 0);
        label->setAnchorPoint(Vec2(0.5f, anchorY));
        label->setPosition(line);
        addChild(label, zOrder++);
        m_labels.push_back(label);
    }
    // Comes after the loop, since it colours only labels already in m_labels.
    applySkin();
    return true;
}

void TransactionTipPanel::centerInWindow(int width, int height)
{
    setPosition(float(width / 2), float(height / 2));
}

void TransactionTipPanel::applySkin()
{
    PopuPanelBase::applySkin();
    if (LangLabelTTF* title = getTitleLabel())
        title->setColor(SkinDataBase::getCurColor(6));
    for (LangLabelTTF* label : m_labels)
        label->setColor(SkinDataBase::getCurColor(5));
}
