/*
 * Builds and updates the pieces that the calendar's list rows share. A row gets its separator and
 * flag from addSeparatorAndFlag; placeSeparator then sizes and colours the line, and timeLeftOf
 * reads the flag's right edge. Stars are replaced as a whole, while a reminder button is built
 * once and its bell and caption are rewritten by showReminder. No state is kept here: pieces are
 * found again by their child tags, so a tag set on creation must match the one used in the later
 * lookup.
 */
#include "Classes/UIModule/Calendar/CalendarRowParts.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "Classes/UIModule/Calendar/StarShowPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace CalendarRowParts {

namespace {

// Tags inside the reminder button, separate from the row tags of the header; showReminder finds
// the bell and the caption by them.
constexpr int kBellTag = 2;
constexpr int kCaptionTag = 3;

}  // namespace

void addSeparatorAndFlag(Node* row, float separatorAnchorY, const std::string& area, float flagScale)
{
    // The separator gets no rectangle, position or colour here; placeSeparator supplies them.
    Sprite* separator = Sprite::create();
    separator->setAnchorPoint(Vec2(0, separatorAnchorY));
    separator->setTag(kSeparatorTag);
    row->addChild(separator);
    Sprite* flag = Sprite::createWithSpriteFrame(flagFrame(area));
    // With neither the area's frame nor the default one, an empty sprite stands in, so that the
    // row still has a child under kFlagTag.
    if (flag == nullptr)
        flag = Sprite::create();
    flag->setScale(flagScale);
    flag->setAnchorPoint(Vec2(0, 0.5f));
    flag->setTag(kFlagTag);
    row->addChild(flag);
}

SpriteFrame* flagFrame(const std::string& area)
{
    if (SpriteFrame* frame = CountryFlagTable::getInstance()->findFrame(area))
        return frame;
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(CountryFlagTable::kDefaultFrame);
}

// 0 gives 1, 1 and 2 give 2, and 3 or more gives kStrongestKind; a negative value falls through to
// 2.
int starKind(int star) { return star == 0 ? 1 : star > 2 ? StarShowPanel::kStrongestKind : 2; }

Label* label(const std::string& text, float fontSize) { return Label::create(text, Quorvan::MainFontFile, fontSize); }

void placeSeparator(Sprite* separator, float rowWidth, float y)
{
    const float scale = Quorvan::UIScale;
    separator->setTextureRect(Rect(0, 0, rowWidth - 15 * scale, 1 * scale));
    separator->setPosition(15 * scale, y);
    separator->setColor(SkinDataBase::getCurColor(11));
    separator->setOpacity(SkinDataBase::getInstance()->getCurSkinColor().opacity);
}

float timeLeftOf(const Node* flag)
{
    // The bounding box is in the row's coordinates and includes the flag's scale, so the flag must
    // be scaled and positioned before this is called.
    return flag->getBoundingBox().getMaxX() + 4 * Quorvan::UIScale;
}

void replaceStars(Node* row, int star)
{
    const float scale = Quorvan::UIScale;
    // The old panel goes first, so that two never share kStarsTag; if the new one cannot be made,
    // the row is left without stars.
    row->removeChildByTag(kStarsTag);
    if (StarShowPanel* stars = StarShowPanel::create(Size(80 * scale, 30 * scale), starKind(star), star)) {
        stars->setAnchorPoint(Vec2(1, 0.5f));
        stars->setTag(kStarsTag);
        row->addChild(stars);
    }
}

void showReminder(PanelButton* button, const std::string& remindTime)
{
    auto* bell = dynamic_cast<Sprite*>(button->getChildByTag(kBellTag));
    auto* caption = dynamic_cast<Label*>(button->getChildByTag(kCaptionTag));
    if (bell == nullptr || caption == nullptr)
        return;
    const bool set = !remindTime.empty();
    caption->setString(set ? remindTime + " " + LanguageDataBase::getText("warnningTime")
                           : LanguageDataBase::getText("warnningTime7"));
    bell->setColor(SkinDataBase::getCurColor(set ? 4 : 3));
    caption->setColor(SkinDataBase::getCurColor(set ? 5 : 3));
}

PanelButton* reminderButton(Node* list, const Size& size, int id, const std::string& tip,
                            const std::string& remindTime, const std::function<void(Node*)>& click)
{
    PanelButton* button = PanelButton::createWithSize("rectLine.png", "rectLine.png", size);
    if (button == nullptr)
        return nullptr;
    const float scale = Quorvan::UIScale;
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setHitArea(list);
    // The id travels with the button, since the click function is handed only the pressed node.
    button->setUserValue(id);
    button->setTipsText(tip);
    button->setImageColor(SkinDataBase::getCurColor(5));
    button->clickCallback = [click](PanelButton* pressed) {
        if (click)
            click(pressed);
    };
    Sprite* bell = Sprite::createWithSpriteFrameName("ic_sound_Re.png");
    Label* caption = label("", 11 * scale);
    if (bell != nullptr && caption != nullptr) {
        bell->setName("waitBtnNorKey");
        bell->setAnchorPoint(Vec2(0, 0.5f));
        bell->setScale(0.7f);
        bell->setPosition(5 * scale, size.height / 2);
        bell->setTag(kBellTag);
        button->addChild(bell, 9);
        caption->setName("clockTime");
        caption->setAnchorPoint(Vec2(0, 0.5f));
        // The content size ignores the bell's 0.7 scale, so it is applied here: at scale 1 a bell
        // 20 wide puts the caption at 5 + 14 + 2 = 21.
        caption->setPosition(5 * scale + bell->getContentSize().width * 0.7f + 2 * scale, size.height / 2);
        caption->setTag(kCaptionTag);
        button->addChild(caption, 11);
        // Both children must have been added by now, because they are looked up by tag.
        showReminder(button, remindTime);
    }
    return button;
}

}  // namespace CalendarRowParts
