/*
 * Builds a column of rows, each an icon button with a text beside it, and opens a web address when
 * a row is pressed. One number ties a row together: i + 1 names its image, becomes the button's
 * tag and picks its key, and onLinkButton reads the tag back to find the address under that same
 * key. Hiding also schedules the node's removal, so a popup serves one opening.
 */
#include "Classes/UIModule/PopuPanel/TessalPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Ref.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"

#include <cstdio>
#include <new>

using namespace engine;

namespace {

constexpr uint8_t kNormalImageOpacity = 150;
constexpr int kButtonZ = 2;
constexpr int kLabelZ = 5;

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

}  // namespace

TessalPanel* TessalPanel::create()
{
    auto* panel = new TessalPanel();
    return autoreleasedIf(panel, panel->init());
}

std::string TessalPanel::linkKey(int n)
{
    // The prefix takes 9 characters, the longest int 11 and the end mark 1, so 21 of the 24 bytes
    // are the most that can be used.
    char key[24];
    std::snprintf(key, sizeof key, "tessalurl%d", n);
    return key;
}

bool TessalPanel::init()
{
    const float s = Quorvan::UIScale;
    if (!initPanel(skin()[7], Size(kWidth * s, kHeight * s), true))
        return false;
    const float width = kWidth * s;
    const float height = kHeight * s;
    for (int i = 0; i < kLinkCount; ++i) {
        char image[24];
        std::snprintf(image, sizeof image, "tessal_%02d.png", i + 1);
        PanelButton* button = PanelButton::createWithFiles(image, image, skin()[8], Size(width, kRowHeight * s));
        if (!button)
            return false;
        // Seven steps of 45 fill the height of 315 exactly: at scale 1 the first row's centre lies
        // at 315 - 22.5 = 292.5 and the last at 315 - 292.5 = 22.5. Buttons 36 high leave 9
        // between rows.
        const float y = height - (i + 0.5f) * kRowStep * s;
        button->setTag(i + 1);
        button->setImagePositionRatio(0.15f, 0.5f);
        button->setImageOpacity(kNormalImageOpacity);
        button->setImageColor(skin()[5]);
        button->setPosition(width / 2, y);
        button->clickCallback = [this](PanelButton* pressed) { onLinkButton(pressed); };
        addChildButton(button);
        addChild(button, kButtonZ);

        LangLabelTTF* label = LangLabelTTF::create(linkKey(i + 1), Quorvan::MainFontFile, kFontSize * s);
        if (!label)
            return false;
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(kTextX * s, y);
        addChild(label, kLabelZ);
    }
    applySkin();
    return true;
}

void TessalPanel::onLinkButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (!button)
        return;
    const std::string address = ConfigDataBase::getString(linkKey(button->getTag()), Quorvan::MakerWebSite);
    if (ApplicationProtocol* application = ApplicationProtocol::getRunning())
        application->openURL(address);
    hidePanel();
}

void TessalPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    // A second hide within the delay drops the pending removal and starts the wait again, so one
    // removal at a time is under way. The tag set below is what lets this call find it.
    stopActionByTag(kRemoveActionTag);
    Action* remove = runAction(Sequence::create(DelayTime::create(kRemoveDelay), RemoveSelf::create()));
    remove->setTag(kRemoveActionTag);
}

void TessalPanel::applySkin()
{
    // The background keeps the colour it was made in.
    for (EventBaseNode* child : getChildButtons()) {
        // The cast passes over child buttons of other kinds, which have no icon to tint.
        if (auto* button = dynamic_cast<PanelButton*>(child))
            button->setImageColor(skin()[5]);
    }
}
