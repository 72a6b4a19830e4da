/*
 * Builds the rows of a scrolling news list (text, image, data and load-more), lays them out and
 * keeps their text, colours and sizes current. A row is a ScrollViewItem whose parts are children
 * found again by tag or name, so the row itself carries the state: item type, importance or star
 * count as user value, publication instant as tag, and remark lines and button count as values A
 * and B. The create methods add the parts, then insertRow or addItem puts the row in the list and
 * layoutItem measures the parts and sets the height. Updates change the children in place and run
 * the same layout again. A method that changes a row's height without calling stackFromBottom
 * leaves the restacking to its caller. createNewsItem stands apart: it builds a fixed row for
 * another list and never touches m_items.
 */
#include "Classes/UIModule/News/NewsScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/DataNewsItem.h"
#include "Classes/DataBase/EffectText.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "Classes/UIModule/GeneralModule/LangFrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/NetImgButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/News/NewsRemark.h"
#include "Classes/WorldScene.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

using namespace engine;

namespace {

// Names under which a row's parts are added and later looked up by the update, layout and skin
// code. Adding a part under another name makes those steps pass it over silently.
const char* const kBackgroundName = "scale9Bg";
const char* const kLineName = "line";
const char* const kLine2Name = "line2";
const char* const kTitleName = "news";
const char* const kStarName = "star";
const char* const kFlagName = "flag";
const char* const kEffectName = "labMoreLess";
const char* const kBubbleName = "labBg";
// The value labels of a release row with their caption keys and fields.
const struct {
    const char* name;
    // Index into the fields vector handed to createDataItem and updateDataItem; the name beside it
    // serves both as child name and as language key.
    int field;
} kValueLabels[] = {{"begin", 3}, {"expect", 4}, {"actual", 5}};
// The one effect colour that does not come from the skin, so it stays the same when the skin
// changes.
const Color3B kNeutralEffect(255, 135, 18);
// The first height of a release row, in points whatever the scale; the
// layout replaces it.
constexpr float kDataRowHeight = 72;
// The remark buttons and the load-more caption in the skin's selection
// colour: colour 4 is the main scene's own background.
constexpr int kMarkColour = 0;

float s() { return Quorvan::UIScale; }

// Null when the child is missing or is no Label, so a caller has to check before use.
Label* labelNamed(Node* row, const std::string& name) { return dynamic_cast<Label*>(row->getChildByName(name)); }

// Null for a load-more row, which gets no time parts. The layout of the other types uses the
// result unchecked, so those rows must have gone through addTimeParts first.
Label* timeLabel(Node* row) { return dynamic_cast<Label*>(row->getChildByTag(NewsScrollView::kTimeTag)); }

Label* newLabel(const std::string& text, float fontSize)
{
    return Label::create(text, Quorvan::MainFontFile, fontSize);
}

Color3B textColour(bool important) { return SkinDataBase::getCurColor(important ? 1 : 5); }

Color3B timeColour(bool important) { return SkinDataBase::getCurColor(important ? 1 : 3); }

Sprite* lineSprite()
{
    Sprite* line = Sprite::create();
    // The texture rect is the line's size: it starts as a square of one unit, and placeTimeParts
    // stretches it once the row's height is known. The bottom-left anchor lets that code place it
    // by its corner.
    line->setTextureRect(Rect(0, 0, s(), s()));
    line->setColor(SkinDataBase::getCurColor(11));
    line->setOpacity(SkinDataBase::getInstance()->getCurSkinColor().opacity);
    line->setAnchorPoint(Vec2(0, 0));
    return line;
}

// The frame of star k of five for an importance.
std::string starFrame(int k, int star)
{
    // Stars count from 0: for an importance of 2, stars 0 and 1 are "star1.png" and stars 2 to 4
    // are "star0.png"; for 4, stars 0 to 3 are "star2.png". Zero or less gives five "star0.png",
    // and more than 5 simply lights all five.
    if (k >= star)
        return "star0.png";
    return star < 3 ? "star1.png" : "star2.png";
}

bool important(ScrollViewItem* row)
{
    // The user value means different things by type: a data row stores its star count there, where
    // 3 and up is important, while text and image rows store 0 or 1.
    return row->getItemType() == NewsScrollView::kDataRow ? row->getUserValue() >= 3 : row->getUserValue() != 0;
}

}  // namespace

NewsScrollView* NewsScrollView::create(const Size& viewSize, int rowHeight)
{
    auto* list = new NewsScrollView();
    // The height is raised to at least 1 before the cast, as a negative int would turn into a huge
    // unsigned number.
    if (!list->initWithViewSize(viewSize, unsigned(std::max(rowHeight, 1)))) {
        // The list is not yet in the autorelease pool here, so a failed start has to delete it
        // directly.
        delete list;
        return nullptr;
    }
    // From here the pool owns the list; a caller that wants to keep it must add it to a parent or
    // retain it.
    list->autorelease();
    return list;
}

std::string NewsScrollView::timeLabelText(int64_t instant)
{
    // The zone offset is added by hand and the sum is then read with gmtime_r, so the device's own
    // time zone has no part in the result. An instant of 3600 with an offset of 28800 gives 32400,
    // shown as "09:00:00". A sum of zero or less gives empty text.
    const int64_t shown = instant + getTimeZoneOffset();
    if (shown <= 0)
        return std::string();
    const time_t value = time_t(shown);
    tm fields{};
    gmtime_r(&value, &fields);
    char text[16];
    strftime(text, sizeof(text), "%H:%M:%S", &fields);
    return text;
}

// ---- rows

ScrollViewItem* NewsScrollView::newRow(const Size& size, int type, int level)
{
    ScrollViewItem* row = ScrollViewItem::createWithColor(size, SkinDataBase::getCurColor(8));
    // Anchored at the middle of its top edge, so x is the centre of the list and y the row's upper
    // edge; the y of 0 is a placeholder until the rows are stacked.
    row->setAnchorPoint(Vec2(0.5f, 1));
    row->setPosition(getViewSize().width / 2, 0);
    row->setOpacity(0);
    row->setPressEffectType(1);
    // The type must be set before addTimeParts and layoutItem run, since both choose by it.
    row->setItemType(type);
    row->setUserValue(level);
    return row;
}

void NewsScrollView::addTimeParts(ScrollViewItem* row, int64_t time, bool isImportant, int timeZOrder)
{
    // A missing clock frame is tolerated here, but placeTimeParts then leaves the two lines
    // unplaced as well, because it handles the three together.
    if (Sprite* clock = Sprite::createWithSpriteFrameName("phoneClock.png")) {
        clock->setScale(0.55f);
        clock->setColor(timeColour(isImportant));
        row->addChild(clock, 10, kClockTag);
    }
    row->addChild(lineSprite(), 1, kLineName);
    // In an image row the picture has z-order 0 and fills most of the row; 199 keeps the
    // horizontal line in front of it.
    row->addChild(lineSprite(), row->getItemType() == kImageRow ? 199 : 1, kLine2Name);
    // The tag keeps the instant without the zone offset, which lets refreshTimeLabels write the
    // label again after the zone changes without parsing anything.
    row->setTag(int(time));
    Label* label = newLabel(timeLabelText(time), 11 * s());
    label->setColor(timeColour(isImportant));
    label->setTag(kTimeTag);
    row->addChild(label, timeZOrder);
}

void NewsScrollView::insertRow(ScrollViewItem* row, bool isHistory)
{
    m_container->addChild(row);
    // A history row goes to index 1, just behind the first item, and a new row to the end: with
    // items M, A, B a history row H gives M, H, A, B and a new row N gives M, A, B, N. An empty
    // list takes either kind at the end.
    if (isHistory && !m_items.empty())
        m_items.insert(m_items.begin() + 1, row);
    else
        m_items.push_back(row);
    // Lays out this row alone; the other rows are not moved here.
    layoutItem(row);
}

ScrollViewItem* NewsScrollView::createTextItem(bool isImportant, const std::string& time, const std::string& text,
                                               bool isHistory, const std::string& pic, const rapidjson::Value& remark,
                                               const std::string& newsId, bool hasBold)
{
    const float width = getViewSize().width;
    ScrollViewItem* row = newRow(Size(width, float(getRowHeight())), kTextRow, isImportant ? 1 : 0);
    if (Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png")) {
        background->setContentSize(row->getContentSize());
        background->setOpacity(0);
        background->setColor(SkinDataBase::getCurColor(8));
        row->addChild(background, -1, kBackgroundName);
    }
    addTimeParts(row, CalendarNet::parsePubTime(time), isImportant, 0);
    // This wrapping width is provisional: layoutItem sets it again, narrower when a picture stands
    // beside the text.
    Label* label = Label::create(text, Quorvan::MainFontFile, 14 * s(), Size(width - 40 * s(), 0),
                                        TextHAlignment::LEFT, TextVAlignment::BOTTOM);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setColor(textColour(isImportant));
    if (hasBold)
        label->enableBold();
    row->addChild(label, 0, kContentTag);
    // Picture and remark buttons must be in place before insertRow, whose layout reads the
    // picture's size and the number of button lines to work out the height.
    if (!pic.empty())
        addNetImgButton(row, newsId, pic);
    addNewsRemark(row, remark, newsId);
    insertRow(row, isHistory);
    return row;
}

ScrollViewItem* NewsScrollView::addImgNewsList(bool isImportant, const std::string& time,
                                               const std::string& imageUrl, bool isHistory)
{
    const float width = getViewSize().width;
    ScrollViewItem* row = newRow(Size(width, float(getRowHeight())), kImageRow, isImportant ? 1 : 0);
    addTimeParts(row, CalendarNet::parsePubTime(time), isImportant, 0);
    const float timeHeight = timeLabel(row)->getContentSize().height;
    NetImgButton* image =
        NetImgButton::create(imageUrl, Size(width - 40 * s(), timeHeight), NetImgButton::kFitWidth, false);
    // Without an image the row is still added. layoutItem then counts an image height of 0 and the
    // row shows just its time and lines.
    if (image == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "NetImg2 error: %s ", imageUrl.c_str());
    } else {
        image->setAnchorPoint(Vec2(0, 0));
        // The image takes no touches of its own; whether an image row can be clicked is decided on
        // the row, in setItemsEnabled.
        image->setTouchEnabled(false);
        // The row is laid out once now and again when the picture is shown, because its height may
        // differ by then. The callback holds a plain pointer to the row, which is the image's
        // parent.
        image->setShownCallback([this, row](NetImgButton*) { relayAfterImage(row); });
        row->addChild(image, 0, kContentTag);
    }
    insertRow(row, isHistory);
    return row;
}

ScrollViewItem* NewsScrollView::createDataItem(const std::vector<std::string>& fields, bool isHistory, int64_t& time)
{
    // The fields are read by fixed index up to 9 with no size check, so the vector needs at least
    // ten entries. Text in field 6 that does not start with a number counts as 0 stars.
    const int star = std::atoi(fields[6].c_str());
    const bool isImportant = star >= 3;
    const float width = getViewSize().width;
    ScrollViewItem* row = newRow(Size(width, kDataRowHeight), kDataRow, star);
    // The row's name keeps the raw effect text. refreshEffects works from it, as the label holds
    // the translated and possibly extended wording.
    row->setName(fields[7]);
    if (Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png")) {
        background->setContentSize(row->getContentSize());
        background->setOpacity(0);
        background->setColor(SkinDataBase::getCurColor(8));
        row->addChild(background, -1, kBackgroundName);
    }
    // The parsed instant also goes back to the caller through the reference parameter.
    time = CalendarNet::parsePubTime(fields[8]);
    addTimeParts(row, time, isImportant, 1);

    Label* title = newLabel(fields[2], 14 * s());
    title->setDimensions(width - 230 * s(), 0);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setColor(textColour(isImportant));
    row->addChild(title, 2, kTitleName);
    if (Sprite* flag = CountryFlagTable::getInstance()->createFlagSprite(fields[9]))
        row->addChild(flag, 2, kFlagName);
    for (const auto& value : kValueLabels) {
        Label* label = newLabel(LanguageDataBase::getText(value.name) + fields[size_t(value.field)], 11 * s());
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setColor(textColour(isImportant));
        row->addChild(label, 10, value.name);
    }
    // The first star is the parent of the other four, which carry tags 1 to 4 and stand 20 units
    // apart, so the layout moves all five by placing the first. If its frame is missing, no stars
    // are added.
    if (Sprite* first = Sprite::createWithSpriteFrameName(starFrame(0, star))) {
        for (int k = 1; k < 5; ++k) {
            if (Sprite* next = Sprite::createWithSpriteFrameName(starFrame(k, star))) {
                next->setPosition(20 * float(k) * s(), first->getContentSize().height / 2);
                first->addChild(next, k, k);
            }
        }
        row->addChild(first, 10, kStarName);
    }
    Label* effect = newLabel(fields[7], 11 * s());
    DrawNode* bubble = DrawNode::create();
    row->addChild(effect, 10, kEffectName);
    row->addChild(bubble, 1, kBubbleName);
    // Label and bubble start out empty of style: showEffect writes the final text, draws the
    // bubble's shape and picks both colours.
    showEffect(fields[7], effect, bubble, star, true, false);
    insertRow(row, isHistory);
    return row;
}

ScrollViewItem* NewsScrollView::addLoadMoreItem(const std::string& key,
                                                const std::function<void(ScrollViewItem*)>& callback)
{
    const float width = getViewSize().width;
    ScrollViewItem* row = ScrollViewItem::createWithColor(Size(width, 60 * s()), Color3B(28, 31, 46));
    row->setAnchorPoint(Vec2(0.5f, 1));
    row->setPosition(width / 2, 0);
    row->setOpacity(0);
    // Here the tag is the number of items before this row, not an instant, which is why
    // refreshTimeLabels has to skip load-more rows.
    row->setTag(int(m_items.size()));
    row->setClickable(true);
    row->setClickCallback(callback);
    row->setItemType(kLoadMoreRow);
    // The font size is cut to a whole number: at a scale of 1.3, 14 becomes 18.2 and then 18.
    if (LangFrameLabel* button =
            LangFrameLabel::create(key, "whiteFrame.png", Size(width - 20 * s(), 30 * s()), float(int(14 * s())))) {
        button->getLabel()->setColor(Color3B::WHITE);
        button->setColor(SkinDataBase::getCurColor(4));
        row->addChild(button, 5, kLoadMoreName);
    }
    // Goes through addItem and not insertRow, so the rule about history rows does not apply.
    addItem(row);
    layoutItem(row);
    return row;
}

void NewsScrollView::addNetImgButton(ScrollViewItem* row, const std::string& newsId, const std::string& pic)
{
    // A row holds one picture at most: the old one is cleared and removed first, since two
    // children with the same tag would leave the second out of reach of getChildByTag.
    if (Node* old = row->getChildByTag(kPictureTag)) {
        if (auto* button = dynamic_cast<NetImgButton*>(old))
            button->clearImage();
        old->removeFromParent();
    }
    NetImgButton* button = NetImgButton::create(pic, Size(100 * s(), 100 * s()), NetImgButton::kCropFitHeight, false);
    // On failure the row is left without a picture, and the layout gives the text the full width.
    if (button == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "NetImg error: %s ", pic.c_str());
        return;
    }
    button->setAnchorPoint(Vec2(0, 0));
    button->setTouchEnabled(true);
    button->setShownCallback([this, row](NetImgButton*) { relayAfterImage(row); });
    // The id and address are copied into the callback because the parameters are gone by the time
    // of a click. The row's text is read at the click, so it is the text of that moment.
    button->setClickCallback([row, newsId, pic](NetImgButton*) {
        SessionMgr::getInstance()->addNewsEvent5(newsId, pic);
        if (WorldScene::exists())
            WorldScene::getInstance()->showNewsImage(row->getText(), pic);
    });
    row->addChild(button, 10, kPictureTag);
}

void NewsScrollView::addNewsRemark(ScrollViewItem* row, const rapidjson::Value& remark, const std::string& newsId)
{
    // Anything but a filled array returns at once and leaves the row's buttons and both counts as
    // they are.
    if (!remark.IsArray() || remark.Empty())
        return;
    // The old buttons leave on the next frame, not under the click that may
    // be running; their tags go now so that the new ones are found.
    for (PanelButton* old : remarkButtons(row)) {
        old->setTag(Node::INVALID_TAG);
        old->runAction(Sequence::createWithTwoActions(DelayTime::create(0), RemoveSelf::create()));
    }
    std::vector<PanelButton*> buttons;
    std::vector<float> widths;
    for (const rapidjson::Value& element : remark.GetArray()) {
        APPLOG(applog::LOG_LEVEL_INFO, "remarkJson = %s \n", NewsRemark::dump(element).c_str());
        const NewsRemark item = NewsRemark::read(element);
        // A remark for paying members ends the buttons here.
        if (item.vipLevel > 0)
            break;
        PanelButton* button = PanelButton::createWithFiles("notesLink.png", "notesLink.png",
                                                           SkinDataBase::getCurColor(8), Size(60 * s(), 20 * s()));
        // A button that could not be made is left out without a gap in the tags, as these count
        // the buttons made and not the elements read.
        if (button == nullptr)
            continue;
        button->setTouchEnabled(true);
        button->setTextOpacity(0);
        button->setAnchorPoint(Vec2(0, 0));
        button->setHitArea(this);
        Label* title = newLabel(item.title, 11 * s());
        title->setAnchorPoint(Vec2(0, 0.5f));
        title->setColor(SkinDataBase::getCurColor(kMarkColour));
        button->addChild(title, 100, kRemarkTitleTag);
        // The button grows with its title: the title begins at 22 units, after the icon, and the
        // 25 added to its width leave 3 units at the right end.
        button->setContentSizeWithLabel(Size(title->getContentSize().width + 25 * s(), 22 * s()));
        title->setPosition(22 * s(), 11 * s());
        button->setNormalImage(item.iconFrame());
        button->setSelectedImage(item.iconFrame());
        // The position is a share of the width, so the fixed 10 units are divided by it: a button
        // 100 units wide gets 0.1 and one 50 units wide 0.2.
        button->setImagePositionRatio(10 * s() / button->getContentSize().width, 0.5f);
        button->setImageColor(SkinDataBase::getCurColor(kMarkColour));
        // The remark and the id are captured by value; the JSON the remark was read from may be
        // gone when the button is clicked.
        button->clickCallback = [item, newsId](PanelButton*) { item.run(newsId); };
        row->addChild(button, 10, kFirstRemarkTag + int(buttons.size()));
        buttons.push_back(button);
        widths.push_back(button->getContentSize().width);
    }
    int lines = 0;
    int columnWidth = 0;
    // All widths must be known first, because the column width depends on the widest button of the
    // first column. The buttons therefore get their places in a second pass.
    const std::vector<Vec2> places = NewsRemark::placeButtons(widths, s(), lines, columnWidth);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setPosition(places[i]);
    // layoutItem turns value A, the lines, into extra row height, and remarkButtons uses value B,
    // the count, to walk the tags. Both must match the buttons just added.
    row->setValueA(lines);
    row->setValueB(int(buttons.size()));
}

std::vector<PanelButton*> NewsScrollView::remarkButtons(ScrollViewItem* row)
{
    std::vector<PanelButton*> buttons;
    // Tags run from kFirstRemarkTag without gaps, so the count in value B is enough to find them.
    // A tag with no PanelButton behind it is skipped.
    for (int i = 0; i < row->getValueB(); ++i) {
        if (auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(kFirstRemarkTag + i)))
            buttons.push_back(button);
    }
    return buttons;
}

void NewsScrollView::relayAfterImage(ScrollViewItem* row)
{
    // Has to be read before the layout: a row that grows changes the list's range, and the old
    // offset would no longer tell whether the reader was at the top. Someone reading further down
    // is not sent to the top.
    const bool top = isAtTop();
    layoutItem(row);
    stackFromBottom(false);
    updateScrollBar();
    if (top)
        scrollToTop();
}

// ---- updates

void NewsScrollView::updateTextItem(ScrollViewItem* row, const std::string& text, bool isImportant,
                                    const rapidjson::Value& remark, const std::string& pic, const std::string& newsId)
{
    row->setUserValue(isImportant ? 1 : 0);
    if (auto* label = dynamic_cast<Label*>(row->getChildByTag(kContentTag))) {
        label->setString(text);
        label->setColor(textColour(isImportant));
    }
    if (Label* time = timeLabel(row))
        time->setColor(timeColour(isImportant));
    // The old picture is removed here as well as in addNetImgButton, because that method is not
    // called when the new address is empty.
    if (Node* old = row->getChildByTag(kPictureTag)) {
        if (auto* button = dynamic_cast<NetImgButton*>(old))
            button->clearImage();
        old->removeFromParent();
    }
    if (!pic.empty())
        addNetImgButton(row, newsId, pic);
    addNewsRemark(row, remark, newsId);
    // The order counts: the row's new height must be set before the rows are stacked, and the
    // stack must be final before the list can scroll to its top.
    layoutItem(row);
    stackFromBottom(false);
    updateScrollBar();
    scrollToTop();
}

// Takes the same field order as createDataItem but leaves the time text and the flag alone: fields
// 8 and 9 are not read. Only this row is laid out again.
void NewsScrollView::updateDataItem(ScrollViewItem* row, const std::vector<std::string>& fields)
{
    const int star = std::atoi(fields[6].c_str());
    const bool isImportant = star >= 3;
    row->setUserValue(star);
    if (Label* title = labelNamed(row, kTitleName)) {
        title->setString(fields[2]);
        title->setColor(textColour(isImportant));
    }
    for (const auto& value : kValueLabels) {
        if (Label* label = labelNamed(row, value.name)) {
            label->setString(LanguageDataBase::getText(value.name) + fields[size_t(value.field)]);
            label->setColor(textColour(isImportant));
        }
    }
    row->setName(fields[7]);
    if (Label* time = timeLabel(row))
        time->setColor(timeColour(isImportant));
    if (Node* first = row->getChildByName(kStarName))
        resetStars(first, star);
    auto* effect = labelNamed(row, kEffectName);
    auto* bubble = dynamic_cast<DrawNode*>(row->getChildByName(kBubbleName));
    if (effect != nullptr && bubble != nullptr)
        showEffect(fields[7], effect, bubble, star, true, false);
    layoutItem(row);
}

void NewsScrollView::resetStars(Node* first, int star)
{
    // Follows the structure built in createDataItem, where the first star is the parent and the
    // others are its children with tags 1 to 4. Only the frames change, so positions stay.
    if (auto* sprite = dynamic_cast<Sprite*>(first))
        sprite->setSpriteFrame(starFrame(0, star));
    for (int k = 1; k < 5; ++k) {
        if (auto* next = dynamic_cast<Sprite*>(first->getChildByTag(k)))
            next->setSpriteFrame(starFrame(k, star));
    }
}

// ---- effects

std::string NewsScrollView::showEffect(const std::string& effect, Label* label, DrawNode* bubble, int level,
                                       bool allowSwap, bool force)
{
    static const char* const kKeys[] = {"forMore", "forLess", "forNull"};
    CalendarData* calendar = CalendarData::getInstance();
    // 0, 1 and 2 pick a wording from kKeys; a negative index means an unknown effect, whose own
    // text is shown instead. The index must not exceed 2.
    int index = getEffectText(effect);
    const std::vector<int>& ids = calendar->statusSelection.ids;
    // A choice of the second status list turns the effects round.
    const bool swapped = std::any_of(ids.begin(), ids.end(), [](int id) { return id >= 100; });
    // Turns 0 into 1 and 1 into 0; the neutral 2 and unknown effects stay. The conditions are
    // joined by "or", so a forced swap together with a swapping selection still turns the effect
    // once. Force works even when allowSwap is false.
    if ((index == 0 || index == 1) && ((allowSwap && swapped) || force))
        index = 1 - index;
    std::string text = index >= 0 ? LanguageDataBase::getText(kKeys[index]) : effect;
    // The names of the chosen statuses follow the wording, the first two at most; further choices
    // are not shown.
    if (allowSwap && (index == 0 || index == 1)) {
        if (ids.size() >= 2)
            text += " " + calendar->getStatusText(ids[0]) + " " + calendar->getStatusText(ids[1]);
        else if (ids.size() == 1)
            text += "   " + calendar->getStatusText(ids[0]);
    }
    label->setString(text);
    // Colour 11 remains for an effect that is not recognised. The colour goes by the index after
    // the swap, so it agrees with the wording.
    Color3B colour = SkinDataBase::getCurColor(11);
    if (index == 0)
        colour = SkinDataBase::getCurColor(1);
    else if (index == 1)
        colour = SkinDataBase::getCurColor(2);
    else if (index == 2)
        colour = kNeutralEffect;
    // A DrawNode collects shapes, so without this a bubble used again would keep its old fill or
    // frame under the new one.
    bubble->clear();
    const Vec2 corner(90 * s(), 20 * s());
    const Color4F fill(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1);
    // From level 3 the bubble is filled and the text takes colour 5 to stand out on it; below that
    // the bubble is an outline and the text shares its colour.
    if (level >= 3)
        bubble->drawSolidRect(Vec2::ZERO, corner, fill);
    else
        bubble->drawRect(Vec2::ZERO, corner, fill);
    label->setColor(level >= 3 ? SkinDataBase::getCurColor(5) : colour);
    return text;
}

void NewsScrollView::refreshEffects()
{
    for (auto row = m_items.rbegin(); row != m_items.rend(); ++row) {
        if ((*row)->getItemType() != kDataRow)
            continue;
        auto* effect = labelNamed(*row, kEffectName);
        auto* bubble = dynamic_cast<DrawNode*>((*row)->getChildByName(kBubbleName));
        // Starts from the raw effect in the row's name, so repeated calls do not swap an already
        // swapped effect or append the status names twice.
        if (effect != nullptr && bubble != nullptr)
            showEffect((*row)->getName(), effect, bubble, (*row)->getUserValue(), true, false);
    }
}

// Puts the row into the current language without a new release: the title is replaced, while the
// value labels keep their figures and change just the caption in front. The result tells the
// caller whether anything changed.
bool NewsScrollView::retitleDataItem(ScrollViewItem* row, const std::string& title)
{
    bool changed = false;
    if (Label* label = labelNamed(row, kTitleName); label != nullptr && label->getString() != title) {
        label->setString(title);
        changed = true;
    }
    for (const auto& value : kValueLabels) {
        Label* label = labelNamed(row, value.name);
        // A missing label gives empty text, which no filled caption can match, so the label is not
        // used below when it is null.
        const std::string text = label != nullptr ? label->getString() : std::string();
        for (int language : {LanguageDataBase::kChinese, LanguageDataBase::kEnglish}) {
            const std::string caption = LanguageDataBase::getTextByIndex(value.name, language);
            // An empty caption would match any text, and the current caption would then be put in
            // front of the old one.
            if (caption.empty() || text.compare(0, caption.size(), caption) != 0)
                continue;
            // Everything after the old caption is the value: with an old caption of 7 characters,
            // a text of 11 keeps its last 4 behind the new caption.
            const std::string now = LanguageDataBase::getText(value.name) + text.substr(caption.size());
            if (now != text) {
                label->setString(now);
                changed = true;
            }
            // Once one language has matched, the other must not be tried on the old text, or it
            // could overwrite the caption just set.
            break;
        }
    }
    if (changed)
        layoutItem(row);
    return changed;
}

// ---- layout

void NewsScrollView::placeTimeParts(ScrollViewItem* row, float height)
{
    const float scale = s();
    Label* time = timeLabel(row);
    // Puts the time 10 units below the top edge: at scale 1, a row 100 high with a label 12 high
    // gives 100 - (6 + 10) = 84 as the label's centre. The clock uses the same line.
    const float anchorY = height - (time->getContentSize().height / 2 + 10 * scale);
    time->setAnchorPoint(Vec2(0, 0.5f));
    time->setPosition(30 * scale, anchorY);
    Node* clock = row->getChildByTag(kClockTag);
    auto* line = dynamic_cast<Sprite*>(row->getChildByName(kLineName));
    auto* line2 = dynamic_cast<Sprite*>(row->getChildByName(kLine2Name));
    if (clock != nullptr && line != nullptr && line2 != nullptr) {
        clock->setAnchorPoint(Vec2(0.5f, 0.5f));
        clock->setPosition(15 * scale, anchorY);
        line->setTextureRect(Rect(0, 0, scale, height));
        line->setPosition(15 * scale, 0);
        // The width comes from the row's own content size, as does the background's size below, so
        // layoutItem must set that size before it calls this method.
        line2->setTextureRect(Rect(0, 0, row->getContentSize().width - 30 * scale, scale));
        line2->setPosition(30 * scale, height);
    }
    row->setPositionX(getViewSize().width / 2);
    if (Node* background = row->getChildByName(kBackgroundName)) {
        background->setContentSize(row->getContentSize());
        background->setAnchorPoint(Vec2(0, 0));
        background->setPosition(0, 0);
    }
}

void NewsScrollView::layoutItem(ScrollViewItem* row)
{
    const float scale = s();
    const float width = getViewSize().width;
    switch (row->getItemType()) {
    case kTextRow: {
        auto* text = dynamic_cast<Label*>(row->getChildByTag(kContentTag));
        const float t = timeLabel(row)->getContentSize().height;
        // Ends any action on the text and restores its scale, so that it is drawn at the size
        // measured below.
        text->stopAllActions();
        text->setScale(1);
        Node* picture = row->getChildByTag(kPictureTag);
        const Size pictureSize = picture != nullptr ? picture->getContentSize() : Size::ZERO;
        const float column = picture != nullptr ? pictureSize.width + 10 * scale : 0;
        // The height of the label is valid only after this, since the width decides how the text
        // wraps.
        text->setDimensions(width - 30 * scale - column - 10 * scale, 0);
        // At scale 1 with no picture, a text 40 high and a time 12 high give 30 + 40 + 12 = 82.
        // The text's centre is then (82 - 10 - 12) / 2 = 30, so it spans 10 to 50, and the time
        // spans 60 to 72, with 10 units between and around them.
        const float base = 30 * scale + std::max(text->getContentSize().height, pictureSize.height) + t;
        // Remark buttons take lines of their own under the text, which
        // rises with its picture.
        const bool hasRemarks = row->getChildByTag(kFirstRemarkTag) != nullptr;
        // 30 units for each line of buttons and 10 more, cut to a whole number: two lines at scale
        // 1 add 70. Without remarks the row gets nothing extra, whatever value A holds.
        const float extra = hasRemarks ? float(int(float(row->getValueA()) * 30 * scale + 10 * scale)) : 0;
        const float height = base + extra;
        row->setContentSize(Size(width, height));
        text->setPosition(30 * scale, (base - 10 * scale - t) / 2 + extra);
        if (picture != nullptr)
            picture->setPosition(width - column, base / 2 - pictureSize.height / 2 + extra);
        placeTimeParts(row, height);
        break;
    }
    case kImageRow: {
        const float t = timeLabel(row)->getContentSize().height;
        float imageHeight = 0;
        if (Node* image = row->getChildByTag(kContentTag)) {
            image->setContentSize(Size(width - 40 * scale, t));
            // Read back after the size is set, so the row follows the height the image reports and
            // not the one requested. An image 200 high with a time 12 high makes a row of 242 at
            // scale 1.
            imageHeight = image->getContentSize().height;
            image->setPosition(30 * scale, 10 * scale);
        }
        const float height = 30 * scale + imageHeight + t;
        row->setContentSize(Size(width, height));
        placeTimeParts(row, height);
        break;
    }
    case kDataRow: {
        Node* star = row->getChildByName(kStarName);
        Label* title = labelNamed(row, kTitleName);
        Label* begin = labelNamed(row, "begin");
        Label* expect = labelNamed(row, "expect");
        Label* actual = labelNamed(row, "actual");
        // The four labels are needed for the measurements; if one is missing, the row keeps its
        // present size and places. Stars, flag and effect are optional.
        if (title == nullptr || begin == nullptr || expect == nullptr || actual == nullptr)
            break;
        const float t = timeLabel(row)->getContentSize().height;
        const float starHeight = star != nullptr ? star->getContentSize().height : 0;
        if (star != nullptr)
            star->setPosition(36 * scale, 20 * scale);
        const float valuesY = starHeight + 5 * scale + begin->getContentSize().height / 2;
        begin->setAnchorPoint(Vec2(0, 0.5f));
        begin->setPosition(30 * scale, valuesY);
        expect->setAnchorPoint(Vec2(0.5f, 0.5f));
        expect->setPosition((width - 20 * scale) / 2, valuesY);
        actual->setAnchorPoint(Vec2(1, 0.5f));
        actual->setPosition(width - 20 * scale, valuesY);
        // Leaves the right-hand 126 units free beside the title, where the flag stands. This comes
        // before the title's height is read, as the width decides its wrapping.
        title->setDimensions(width - 30 * scale - 116 * scale - 10 * scale, 0);
        const float titleHeight = title->getContentSize().height;
        // At scale 1 with stars 20, values 12, title 20 and time 12 high, the row is 40 + 12 + 20
        // + 20 + 12 = 104. From the bottom up the values span 25 to 37, the title 53 to 73 and the
        // time 82 to 94.
        const float height = 40 * scale + begin->getContentSize().height + titleHeight + starHeight + t;
        row->setContentSize(Size(width, height));
        const float a = t / 2 + 10 * scale;
        title->setPosition(30 * scale, height - titleHeight / 2 - a - 15 * scale);
        if (Node* flag = row->getChildByName(kFlagName)) {
            flag->setAnchorPoint(Vec2(1, 1));
            flag->setPosition(width - 20 * scale, height - 30 * scale);
        }
        if (Node* effect = row->getChildByName(kEffectName)) {
            effect->setAnchorPoint(Vec2(0.5f, 0));
            // The bubble begins 110 units from the right edge and is 90 wide, so its middle lies
            // 65 from the edge, which is where the label is centred. A change to the bubble's
            // width in showEffect has to be carried over here and in createNewsItem.
            effect->setPosition(width - 20 * scale - 45 * scale, 10 * scale);
        }
        if (Node* bubble = row->getChildByName(kBubbleName))
            bubble->setPosition(width - 20 * scale - 90 * scale, 7 * scale);
        placeTimeParts(row, height);
        break;
    }
    case kLoadMoreRow:
        // This row keeps the height it was created with and follows the list's width. Having no
        // time parts, it cannot use placeTimeParts and sets its own x below.
        row->setContentSize(Size(width, row->getContentSize().height));
        if (Node* button = row->getChildByName(kLoadMoreName)) {
            button->setContentSize(Size(width - 20 * scale, 30 * scale));
            button->setAnchorPoint(Vec2(0.5f, 0.5f));
            button->setPosition(width / 2, row->getContentSize().height / 2);
        }
        row->setPositionX(width / 2);
        break;
    default:
        break;
    }
}

void NewsScrollView::layoutAllItems()
{
    for (auto row = m_items.rbegin(); row != m_items.rend(); ++row)
        layoutItem(*row);
}

void NewsScrollView::setItemsEnabled(bool enabled)
{
    // Picture and remark buttons take touches separately from the row, so switching off the row
    // alone would leave them active.
    for (ScrollViewItem* row : m_items) {
        // An image row without a link stays unclickable.
        if (row->getItemType() != kImageRow || !row->getText().empty())
            row->setClickable(enabled);
        if (auto* picture = dynamic_cast<NetImgButton*>(row->getChildByTag(kPictureTag)))
            picture->setTouchEnabled(enabled);
        for (PanelButton* button : remarkButtons(row))
            button->setTouchEnabled(enabled);
    }
}

void NewsScrollView::refreshTimeLabels()
{
    for (ScrollViewItem* row : m_items) {
        if (row->getItemType() == kLoadMoreRow)
            continue;
        if (Label* time = timeLabel(row))
            time->setString(timeLabelText(row->getTag()));
    }
}

// The top of the list is the smallest y offset. The comparison is exact, so even a slight scroll
// away counts as not at the top.
bool NewsScrollView::isAtTop() { return getContentOffset().y == minContainerOffset().y; }

void NewsScrollView::scrollToTop() { setContentOffset(Vec2(0, minContainerOffset().y), false); }

void NewsScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    // The axis the list does not scroll along is held at 0: a vertical list asked for (5, -40)
    // goes to (0, -40). Any direction other than horizontal is treated as vertical.
    Vec2 target = offset;
    if (getDirection() == Direction::HORIZONTAL)
        target.y = 0;
    else
        target.x = 0;
    if (animated)
        scrollToOffsetAnimated(target, 0.15f);
    else
        engine::extension::ScrollView::setContentOffset(target, false);
    updateScrollBar();
}

void NewsScrollView::colourRow(ScrollViewItem* row)
{
    row->setColor(SkinDataBase::getCurColor(8));
    for (const char* name : {kLineName, kLine2Name}) {
        if (Node* line = row->getChildByName(name)) {
            line->setColor(SkinDataBase::getCurColor(11));
            line->setOpacity(SkinDataBase::getInstance()->getCurSkinColor().opacity);
        }
    }
    // Taken from what the row stores, so a new skin needs none of the original news data.
    const bool isImportant = important(row);
    if (Label* time = timeLabel(row))
        time->setColor(timeColour(isImportant));
    if (Node* clock = row->getChildByTag(kClockTag))
        clock->setColor(timeColour(isImportant));
    if (row->getItemType() == kTextRow) {
        if (Node* text = row->getChildByTag(kContentTag))
            text->setColor(textColour(isImportant));
        for (PanelButton* button : remarkButtons(row)) {
            button->setImageColor(SkinDataBase::getCurColor(kMarkColour));
            if (Node* title = button->getChildByTag(kRemarkTitleTag))
                title->setColor(SkinDataBase::getCurColor(kMarkColour));
        }
    } else if (row->getItemType() == kDataRow) {
        // The effect label and its bubble are not coloured here; showEffect sets their colours,
        // and refreshEffects runs it for the rows in the list.
        for (const char* name : {kTitleName, "begin", "expect", "actual"}) {
            if (Node* label = row->getChildByName(name))
                label->setColor(textColour(isImportant));
        }
    } else if (row->getItemType() == kLoadMoreRow) {
        if (auto* button = dynamic_cast<LangFrameLabel*>(row->getChildByName(kLoadMoreName))) {
            button->getLabel()->setColor(SkinDataBase::getCurColor(kMarkColour));
            button->setColor(SkinDataBase::getCurColor(8));
        }
    }
}

void NewsScrollView::applySkin()
{
    MyScrollView::applySkin();
    for (ScrollViewItem* row : m_items)
        colourRow(row);
}

// ---- the chart tooltip

ScrollViewItem* NewsScrollView::createNewsItem(MyScrollView* list, const DataNewsItem& release, int style)
{
    const float scale = s();
    const float width = list->getViewSize().width;
    const bool isImportant = release.star >= 3;
    const Color3B colour = textColour(isImportant);
    // The row height of the list is a starting value, replaced below once the title has been
    // wrapped and measured. The row is returned without being added to the list.
    ScrollViewItem* row = ScrollViewItem::createWithColor(Size(width, float(list->getRowHeight())),
                                                          SkinDataBase::getCurColor(8));
    row->setOpacity(100);
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setClickable(false);

    Label* title = newLabel(release.title, 14 * scale);
    title->setDimensions(width - 40 * scale, 0);
    title->setAnchorPoint(Vec2(0, 1));
    title->setColor(colour);
    // At scale 1 a title 20 high gives 130: the time is centred at 115, the title spans 75 to 95,
    // the result is centred at 50 and the stars at 20.
    const float height = title->getContentSize().height + 110 * scale;
    row->setContentSize(Size(width, height));
    title->setPosition(32 * scale, height - 35 * scale);
    row->addChild(title);

    // The same zone rule as in timeLabelText, here with the date; a sum of zero or less leaves the
    // stamp empty.
    const int64_t shown = release.time + getTimeZoneOffset();
    char stamp[32] = "";
    if (shown > 0) {
        const time_t value = time_t(shown);
        tm fields{};
        gmtime_r(&value, &fields);
        strftime(stamp, sizeof(stamp), "%Y/%m/%d %H:%M:%S", &fields);
    }
    Label* time = newLabel(stamp, 14 * scale);
    time->setAnchorPoint(Vec2(0, 0.5f));
    time->setPosition(32 * scale, height - 15 * scale);
    time->setColor(colour);
    row->addChild(time);

    if (Sprite* flag = CountryFlagTable::getInstance()->createFlagSprite(release.extra)) {
        flag->setScale(0.8f);
        flag->setPosition(16 * scale, height - 16 * scale);
        row->addChild(flag, 1, kFlagName);
    }
    Label* result = newLabel(release.text, 14 * scale);
    result->setAnchorPoint(Vec2(0, 0.5f));
    result->setPosition(32 * scale, 50 * scale);
    result->setColor(colour);
    row->addChild(result, 1, "labData");
    for (int k = 0; k < 5; ++k) {
        if (Sprite* star = Sprite::createWithSpriteFrameName(starFrame(k, release.star))) {
            // Here the five stars are separate children of the row, at x 40 to 120, so resetStars
            // and layoutItem do not apply to them.
            star->setPosition(float(20 * k + 40) * scale, 20 * scale);
            row->addChild(star, 1);
        }
    }
    Label* effect = newLabel(release.kind, 11 * scale);
    DrawNode* bubble = DrawNode::create();
    effect->setAnchorPoint(Vec2(0.5f, 0));
    effect->setPosition(width - 20 * scale - 45 * scale, 10 * scale);
    bubble->setPosition(width - 20 * scale - 90 * scale, 7 * scale);
    row->addChild(bubble, 1);
    row->addChild(effect, 2);
    // Style 2 forces the swap even when the chosen statuses would not cause one. The call comes
    // last because it replaces the label's first text and draws the bubble.
    showEffect(release.kind, effect, bubble, release.star, true, style == 2);
    return row;
}
