/*
 * Builds the filter popup top to bottom on one touch panel: a row of state buttons, a separator,
 * the all-areas button and four groups of areas with flags. buildContent reads the filter in
 * CalendarData to decide which buttons start selected; after that onItemClicked writes presses
 * back into the same filter and ends in finish. initWithSize must have succeeded before
 * buildContent, because the layout starts from the panel's size. The link between a stored filter
 * and a button is the area's English name, so the stored choice does not depend on the display
 * language. Hiding through hideAndSave is what writes the filter out.
 */
#include "Classes/UIModule/CalendarPage/AreaSelectPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "Classes/UIModule/CalendarPage/AreaSelectItem.h"
#include "Classes/UIModule/CalendarPage/TouchPanelA.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>

using namespace engine;

namespace {

// Read afresh at each use, so sizes follow the scale in force when the popup is built.
float s() { return Quorvan::UIScale; }

const char* const kHoverSound = "res/audio/mouseHover.mp3";

// One heading and its run of button ids; both ends belong to the run, so 201 to 202 is two
// buttons.
struct AreaGroup {
    const char* key;
    int firstId;
    int lastId;
};
// The ids here all lie above kAllAreasId, which is how onItemClicked and selectOnly tell an area
// from a state. They also form the language keys, so a new id needs a text under its selectKey.
const AreaGroup kGroups[] = {
    {"riliAreaOuZhou", 101, 107},
    {"riliAreaBeiMei", 201, 202},
    {"riliAreaYaZhou", 301, 307},
    {"riliAreaAoZhou", 401, 402},
};

// 101 gives "riliSelect101". The state buttons 1 to 3 use the same scheme; both "all" buttons take
// "riliLAll" instead.
std::string selectKey(int id) { return "riliSelect" + std::to_string(id); }

}  // namespace

AreaSelectPanel::AreaSelectPanel()
    : m_colourA(SkinDataBase::getCurColor(7)), m_colourB(SkinDataBase::getCurColor(8))
{
    setMaskShown(false);
}

bool AreaSelectPanel::initWithSize(const Color3B& colour, const Size& size)
{
    // The shadow frame is added to a finished panel only, so a failed init leaves at once.
    if (!initPanel(colour, size, true))
        return false;
    addShadowFrame();
    return true;
}

void AreaSelectPanel::close()
{
    // The qualified call goes past the virtual hidePanel: the popup disappears, but hideAndSave
    // does not run and so the filter is not saved by this path.
    PopuPanelBase::hidePanel();
}

void AreaSelectPanel::finish()
{
    // The callback runs while the popup is still open, and before close; with no callback set the
    // popup just closes.
    if (m_changeCallback)
        m_changeCallback();
    close();
}

LangLabelTTF* AreaSelectPanel::addSectionLabel(const std::string& key, float fontSize, const Vec2& anchor,
                                               const Vec2& at)
{
    // Returns null when the label cannot be made, and buildContent then counts its height as 0.
    // The touch panel holds the label as a child; m_sectionLabels only remembers it so that
    // applySkin can colour it.
    LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, fontSize);
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    m_touchPanel->addChild(label, 1);
    m_sectionLabels.push_back(label);
    return label;
}

AreaSelectItem* AreaSelectPanel::addButton(int id, const std::string& key, const Size& size, float ratio,
                                           const Vec2& anchor, const Vec2& at)
{
    // The item is registered nowhere until initItem has succeeded, so a failed one is simply left
    // to the autorelease pool and its id is missing from m_buttons.
    AreaSelectItem* item = AreaSelectItem::create();
    if (item == nullptr || !item->initItem(size, key, id, ratio))
        return nullptr;
    item->setAnchorPoint(anchor);
    // Whole coordinates: 128.6 becomes 128.
    item->setPosition(float(int(at.x)), float(int(at.y)));
    item->setClickCallback([this](AreaSelectItem* pressed) { onItemClicked(pressed); });
    m_touchPanel->addItem(item);
    m_touchPanel->addChild(item, 1, id);
    // The order of creation is the order in m_buttons. CalendarAreaSelPanel's reset relies on it,
    // taking index 0 for all states and index 4 for all areas.
    m_buttons.push_back(item);
    return item;
}

// Lays everything out with y running down from the top edge and x running right along a row. Meant
// for one call per popup: m_buttons and m_sectionLabels are only appended to, so a second call
// would leave two sets of buttons.
void AreaSelectPanel::buildContent()
{
    const Size panel = getContentSize();
    const float W = panel.width;
    const float H = panel.height;
    Size item(110 * s(), 30 * s());
    const float x0 = 8 * s();
    const float gap = 10 * s();

    m_touchPanel = TouchPanelA::create(panel);
    if (m_touchPanel == nullptr)
        return;
    m_touchPanel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_touchPanel->setPosition(float(int(W) / 2), float(int(H) / 2));
    addChild(m_touchPanel);

    float y = H - 8 * s();
    LangLabelTTF* title = addSectionLabel("riliLState", 20 * s(), Vec2(0, 1), Vec2(x0, y));
    if (title != nullptr)
        title->setTag(kTitleTag);

    const CalendarFilter& filter = CalendarData::getInstance()->filter;
    // isAllStatus outranks statusId, which may still hold an earlier choice. The today button is
    // hidden, so a stored status 1 shows as "all" selected rather than as a row with nothing
    // selected.
    int selectedState = filter.isAllStatus ? kAllStatesId : filter.statusId;
    if (selectedState == kTodayId)
        selectedState = kAllStatesId;
    std::vector<std::string> names;
    // The filter keeps names as "A|B|"; dropping empty parts keeps the closing bar from yielding a
    // nameless third area.
    BinaryReader::SplitStringNoEmpty(filter.country, '|', names);

    // From the title's top to the top of the state buttons: the title's own height, then a gap of
    // 8.
    y -= (title != nullptr ? title->getContentSize().height : 0) + 8 * s();
    float x = x0;
    for (int id = 0; id < 4; ++id) {
        AreaSelectItem* button =
            addButton(id, id == kAllStatesId ? "riliLAll" : selectKey(id), item, 0.5f, Vec2(0, 1), Vec2(x, y));
        if (button == nullptr)
            continue;
        button->setSelected(id == selectedState);
        // The hidden button does not move x on. With buttons 110 wide at scale 1, id 0 stands at
        // 8, ids 1 and 2 both at 128 and id 3 at 248, so the row shows no hole.
        if (id == kTodayId) {
            button->setVisible(false);
            continue;
        }
        x += button->getContentSize().width + gap;
    }

    // The state buttons hang from their top edge, so the separator lies one button height and a
    // gap of 8 below y.
    y -= 30 * s() + 8 * s();
    m_separator = Sprite::create();
    m_separator->setTextureRect(Rect(0, 0, W - 16 * s(), 1 * s()));
    m_separator->setAnchorPoint(Vec2::ZERO);
    m_separator->setPosition(x0, y);
    m_touchPanel->addChild(m_separator);

    LangLabelTTF* areaTitle = addSectionLabel("riliAreaFind", 20 * s(), Vec2(0, 1), Vec2(x0, y));
    // From here on, labels and buttons are anchored at their middle, hence the half button height
    // in this step.
    y -= (areaTitle != nullptr ? areaTitle->getContentSize().height : 0) + item.height / 2;
    addSectionLabel("riliLArea", 14 * s(), Vec2(0, 0.5f), Vec2(x0, y));
    y -= item.height;
    if (AreaSelectItem* all = addButton(kAllAreasId, "riliLAll", item, 0.5f, Vec2(0, 0.5f), Vec2(x0, y)))
        all->setSelected(names.empty());

    // The selection is rebuilt from the store in button order; the order in which the areas were
    // once chosen is not recovered.
    m_selectedAreas.clear();
    // Each group takes one step down for its heading and one for its first row. The widened item
    // size set for the last group is not set back, so a group added after it would get the wide
    // buttons too.
    for (const AreaGroup& group : kGroups) {
        y -= item.height;
        addSectionLabel(group.key, 14 * s(), Vec2(0, 0.5f), Vec2(x0, y));
        y -= item.height;
        x = x0;
        // Chinese names of the two Oceania areas need the room.
        if (group.firstId == 401 && LanguageDataBase::getCurLanguage() != LanguageDataBase::kEnglish)
            item = Size(130 * s(), 30 * s());
        for (int id = group.firstId; id <= group.lastId; ++id) {
            // Three buttons to a row: 101 to 107 wrap before 104 and before 107. The first id is
            // excluded because its remainder is 0 as well and its row has already been started.
            if (id != group.firstId && (id - group.firstId) % 3 == 0) {
                y -= 6 * s() + item.height;
                x = x0;
            }
            AreaSelectItem* button = addButton(id, selectKey(id), item, 0.6f, Vec2(0, 0.5f), Vec2(x, y));
            if (button == nullptr)
                continue;
            // Compared in English whatever language the caption shows, because that is the form
            // onItemClicked stores.
            if (std::find(names.begin(), names.end(), button->getEnglishName()) != names.end()) {
                button->setSelected(true);
                m_selectedAreas.push_back(button);
            }
            x += button->getContentSize().width + gap;
            // The flag is looked up by the English name, with kDefaultFlag as the fallback. If
            // neither frame exists the button stays usable without a flag and its caption keeps
            // its place.
            SpriteFrame* frame = CountryFlagTable::getInstance()->findFrame(button->getEnglishName());
            if (frame == nullptr)
                frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(kDefaultFlag);
            Sprite* flag = frame != nullptr ? Sprite::createWithSpriteFrame(frame) : nullptr;
            if (flag == nullptr)
                continue;
            // Scale, anchor and position must be set before the bounding box is read below, as the
            // caption's left limit is the edge of the flag as drawn, at 0.8 of its size.
            flag->setScale(0.8f);
            flag->setAnchorPoint(Vec2(0, 0.5f));
            flag->setPosition(6 * s(), item.height * 0.5f);
            button->addChild(flag, 0, kFlagTag);
            // Long names (United Kingdom, New Zealand) ran over the flag.
            button->keepCaptionRightOf(flag->getBoundingBox().getMaxX());
        }
    }
    // The colours come last because applySkin can only reach the separator and labels that exist
    // by then.
    onBuilt();
    applySkin();
}

AreaSelectItem* AreaSelectPanel::findButton(int id) const
{
    // Null when no button has the id, for instance because addButton failed for it; callers check.
    for (AreaSelectItem* button : m_buttons)
        if (button->getItemId() == id)
            return button;
    return nullptr;
}

void AreaSelectPanel::selectOnly(int id, bool states)
{
    // With states set the range is the ids below 10, otherwise 100 and up, so choosing a state
    // leaves the areas alone and the reverse. A press on 2 turns 0, 1 and 3 off and 2 on.
    for (AreaSelectItem* button : m_buttons) {
        const int other = button->getItemId();
        if (states ? other < 10 : other >= kAllAreasId)
            button->setSelected(other == id);
    }
}

// States are a single choice, areas a multiple one. viewFlag tells the page that the filter was
// edited; pressing a state that is already in force, or all areas when they are in force, does not
// raise it.
void AreaSelectPanel::onItemClicked(AreaSelectItem* item)
{
    playEffectIfEnabled(kHoverSound);
    CalendarFilter& filter = CalendarData::getInstance()->filter;
    const int id = item->getItemId();
    if (id < 4) {
        if (id == kAllStatesId) {
            if (!filter.isAllStatus) {
                filter.isAllStatus = true;
                filter.viewFlag = true;
            }
        } else if (filter.isAllStatus || filter.statusId != id) {
            // Both fields are written, because a statusId counts only while isAllStatus is false.
            filter.isAllStatus = false;
            filter.statusId = id;
            filter.viewFlag = true;
        }
        selectOnly(id, true);
    } else if (id == kAllAreasId) {
        if (!filter.isAllCountry) {
            filter.isAllCountry = true;
            filter.viewFlag = true;
        }
        filter.country.clear();
        // The areas chosen before are no longer: a later choice starts
        // afresh rather than bringing them back unseen.
        m_selectedAreas.clear();
        selectOnly(kAllAreasId, false);
    } else {
        // An area toggles: a second press takes it off again. The button's own selected state and
        // m_selectedAreas must change together, since the stored text is built from the list.
        if (item->isSelected()) {
            item->setSelected(false);
            auto found = std::find_if(m_selectedAreas.begin(), m_selectedAreas.end(),
                                      [id](AreaSelectItem* area) { return area->getItemId() == id; });
            if (found != m_selectedAreas.end())
                m_selectedAreas.erase(found);
        } else {
            item->setSelected(true);
            m_selectedAreas.push_back(item);
        }
        // Taking off the last area is handled as a press on the all-areas button, so the filter is
        // never left naming no area while isAllCountry is false.
        if (m_selectedAreas.empty()) {
            if (AreaSelectItem* all = findButton(kAllAreasId))
                onItemClicked(all);
        } else {
            if (AreaSelectItem* all = findButton(kAllAreasId))
                all->setSelected(false);
            filter.isAllCountry = false;
            filter.viewFlag = true;
            filter.countryId = id;
            // Written anew from the whole list instead of being patched, so it cannot drift from
            // the buttons. Areas A and B give "A|B|", the form buildContent splits again.
            filter.country.clear();
            for (AreaSelectItem* area : m_selectedAreas)
                filter.country += area->getEnglishName() + "|";
        }
    }
    finish();
}

void AreaSelectPanel::showPanel()
{
    PopuPanelBase::showPanel();
    // hideAndSave hides the sheet separately from the popup, so it has to be shown again here.
    if (m_touchPanel != nullptr)
        m_touchPanel->setVisible(true);
}

// Calls the base's hidePanel by name, so that a derived hidePanel can use this method without
// calling itself.
void AreaSelectPanel::hideAndSave()
{
    PopuPanelBase::hidePanel();
    if (m_touchPanel != nullptr)
        m_touchPanel->setVisible(false);
    CalendarData::getInstance()->filter.save();
}

void AreaSelectPanel::hidePanel()
{
    hideAndSave();
}

bool AreaSelectPanel::onHoverInside(const Vec2& point)
{
    // Every button gets the point, not just the one beneath it, so that the button the pointer has
    // left hears of the move too.
    for (AreaSelectItem* button : m_buttons)
        button->updateHovering(point);
    return true;
}

void AreaSelectPanel::onHoverOutside(const Vec2& point)
{
    for (AreaSelectItem* button : m_buttons)
        button->updateHovering(point);
}

bool AreaSelectPanel::onMouseMoveAt(float x, float y)
{
    const Vec2 point(x, y);
    // m_hovered remembers that the pointer was inside, so onHoverOutside runs once on the way out
    // and not for each move elsewhere. A popup hidden under the pointer counts as left at the next
    // move.
    if (isVisible() && hitTest(int(x), int(y))) {
        onHoverInside(point);
        m_hovered = true;
    } else if (m_hovered) {
        m_hovered = false;
        onHoverOutside(point);
    }
    return PopuPanelBase::onMouseMoveAt(x, y);
}

void AreaSelectPanel::applySkin()
{
    PopuPanelBase::applySkin();
    // The separator is null until buildContent has run, and a skin may be applied before that; the
    // label list is simply empty then.
    if (m_separator != nullptr)
        m_separator->setColor(SkinDataBase::getCurColor(7));
    for (LangLabelTTF* label : m_sectionLabels)
        label->setColor(SkinDataBase::getCurColor(5));
}
