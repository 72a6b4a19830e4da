/*
 * Builds the rows of a drop-down's popup and passes their clicks on to the owning DropList. The
 * add methods make a caption; addRow wraps it in a button, tags it with its index and has
 * layoutItems resize the panel and place the rows again. m_rows holds plain pointers to rows that
 * live as children of the panel, so the vector and the children must change together. showPanel
 * and hidePanel switch the rows' input, and applySkin finds captions and separators by their tags.
 */
#include "Classes/UIModule/GeneralModule/DropListPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Color4B.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr int kCaptionZ = 5;
constexpr int kCloseZ = 6;
// Over the row's colour rectangles.
constexpr int kSeparatorZ = 1;
// Indices into the skin's colour record. A literal caption starts with the colour of kTextSlot;
// applySkin gives captions that of kSkinnedCaptionSlot.
constexpr int kRowSlot = 7;
constexpr int kRowHoverSlot = 8;
constexpr int kTextSlot = 5;
constexpr int kSkinnedCaptionSlot = 10;
constexpr int kLineSlot = 11;

}  // namespace

DropListPanel* DropListPanel::create(const Color3B& colour, int itemWidth, int itemHeight, bool skinned)
{
    auto* panel = new DropListPanel();
    return autoreleasedIf(panel, panel->init(colour, itemWidth, itemHeight, skinned));
}

bool DropListPanel::init(const Color3B& colour, int itemWidth, int itemHeight, bool skinned)
{
    const Size size{float(itemWidth), float(itemHeight)};
    if (!initPanel(colour, size, false))
        return false;
    setMaskShown(false);
    // Only the rows are drawn (and the shadow around them).
    setOpacity(0);
    getBackground()->setOpacity(0);
    addShadowFrame();
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_skinned = skinned;
    // A starting size of one item; addRow and removeAllItems replace it with the row count times
    // the item height.
    setContentSize(size);
    // m_skinned must be set by now, as applySkin tests it. There are no rows yet, so just the base
    // is coloured.
    if (m_skinned)
        applySkin();
    return true;
}

PanelButton* DropListPanel::addKeyItem(const std::string& key)
{
    LangLabelTTF* caption = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    return caption ? addRow(caption) : nullptr;
}

PanelButton* DropListPanel::addTextItem(const std::string& text)
{
    Label* caption = Label::create(text, Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (!caption)
        return nullptr;
    caption->setColor(SkinDataBase::getInstance()->getCurSkinColor()[kTextSlot]);
    return addRow(caption);
}

PanelButton* DropListPanel::addClosableItem(const std::string& text)
{
    PanelButton* row = addTextItem(text);
    if (!row)
        return nullptr;
    const float w = float(m_itemWidth);
    const float h = float(m_itemHeight);
    // Centred on a clear square of the row's height, so that the whole
    // square takes the press.
    PanelButton* close = PanelButton::createWithBackground("close_small.png", "close_small_sel.png", "", Size(h, h));
    // Without its close button the row is kept and returned as a plain text row.
    if (!close)
        return row;
    close->setTextOpacity(0);
    close->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Flush with the right edge: in a row of 200 by 36 the centre is (182, 18) and the square
    // covers x from 164 to 200.
    close->setPosition(w - h / 2, h / 2);
    close->setName(kCloseName);
    close->setTag(row->getTag());
    close->clickCallback = [this](PanelButton* sender) {
        if (m_owner)
            m_owner->onRemoveClicked(sender);
    };
    close->setEventsEnabled(getTouchState() == kStateWanted);
    row->addChild(close, kCloseZ);
    return row;
}

PanelButton* DropListPanel::addRow(Node* caption)
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    const Size size{float(m_itemWidth), float(m_itemHeight)};
    PanelButton* row = PanelButton::createColorFrame(skin[kRowSlot], skin[kRowHoverSlot], size);
    if (!row)
        return nullptr;
    // A row added while the panel's own touch is wanted takes input at once; otherwise it waits
    // for showPanel.
    row->setEventsEnabled(getTouchState() == kStateWanted);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(size.width / 2, size.height / 2);
    caption->setTag(kCaptionTag);
    row->addChild(caption, kCaptionZ);
    if (m_showSeparators) {
        Sprite* line = Sprite::create();
        line->setTextureRect(Rect(0, 0, size.width, 1 * Quorvan::UIScale));
        line->setColor(skin[kLineSlot]);
        line->setAnchorPoint(Vec2::ZERO);
        line->setPosition(0, 0);
        line->setTag(kSeparatorTag);
        row->addChild(line, kSeparatorZ);
    }
    // m_owner is read at the click, so setOwner may come after the rows are added; without an
    // owner the click does nothing.
    row->clickCallback = [this](PanelButton* sender) {
        if (m_owner)
            m_owner->onItemClicked(sender);
    };
    // Tagged before the push, so the size is the new row's zero-based index: the third row gets 2.
    row->setTag(int(m_rows.size()));
    addChild(row);
    m_rows.push_back(row);
    layoutItems();
    return row;
}

void DropListPanel::removeAllItems()
{
    // Removal may free the row, so its pointer is not used again and the vector is emptied
    // straight after the loop.
    for (PanelButton* row : m_rows)
        row->removeFromParentAndCleanup(true);
    m_rows.clear();
    layoutItems();
}

void DropListPanel::layoutItems()
{
    const float h = float(m_itemHeight);
    const float height = float(m_rows.size()) * h;
    setContentSize(Size(float(m_itemWidth), height));
    // Y grows upwards, so the first row gets the highest centre: three rows of 36 make a height of
    // 108 and centres at 90, 54 and 18.
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setPosition(float(m_itemWidth) / 2, height - (float(i) + 0.5f) * h);
}

void DropListPanel::setRowsEnabled(bool enabled)
{
    for (PanelButton* row : m_rows) {
        row->setEventsEnabled(enabled);
        // The close button has listeners of its own and must be switched too; a row without one
        // gives a null cast and is passed over.
        if (auto* close = dynamic_cast<EventBaseNode*>(row->getChildByName(kCloseName)))
            close->setEventsEnabled(enabled);
    }
}

void DropListPanel::showPanel()
{
    PopuPanelBase::showPanel();
    if (onShown)
        onShown(kShown);
    // Runs after onShown, so rows added by that callback are switched on too.
    setRowsEnabled(true);
}

void DropListPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    if (onShown)
        onShown(kHidden);
    setRowsEnabled(false);
}

void DropListPanel::centerInWindow(int /*width*/, int /*height*/) {}

void DropListPanel::applySkin()
{
    if (!m_skinned)
        return;
    PopuPanelBase::applySkin();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    for (PanelButton* row : m_rows) {
        row->setCaptionBgColor(Color4B::fromColor3B(skin[kRowHoverSlot], 255));
        row->setNormalImageColor(skin[kRowSlot]);
        row->setSelectedImageColor(skin[kRowHoverSlot]);
        if (m_showSeparators) {
            // Rows added while separators were off have no line to colour.
            if (Node* line = row->getChildByTag(kSeparatorTag))
                line->setColor(skin[kLineSlot]);
        }
        if (Node* caption = row->getChildByTag(kCaptionTag))
            caption->setColor(skin[kSkinnedCaptionSlot]);
    }
}
