/*
 * Builds and refills the rows of a recycling list from the entries that RankingStore holds for one
 * period. rowCount gives the number of rows, newRow makes a row with its children under fixed
 * tags, and bindRow finds those children again by tag and fills them. newRow ends in bindRow, so a
 * new row and a reused one take the same path. Rows keep only what they display: entries are
 * looked up by period and index at each bind.
 */
#include "Classes/UIModule/Login/RankingScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Login/RankingStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// Ranks 1 to 3 have a picture; the picture names count from 0.
constexpr int kMedals = 3;

// The pointer leads into the store's vector, so it holds only until that list grows or is cleared;
// use it at once and don't keep it. A period outside the store's range gives null too, as its list
// is empty.
const RankingEntry* entryAt(int period, int index)
{
    const std::vector<RankingEntry>& list = RankingStore::getInstance()->getList(period);
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

// A record with fewer texts than columns yields blank labels instead of a read past its end.
std::string textOf(const RankingEntry& entry, size_t column)
{
    return column < entry.record.texts.size() ? entry.record.texts[column] : std::string();
}

}  // namespace

RankingScrollView* RankingScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* list = new RankingScrollView();
    if (!list->initList(viewSize, rowHeight)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// At a scale of 1 and a width of 600 the columns stand at x = 20, 130, 280, 405 and 575. The outer
// anchors, 0 and 1, make the first text grow rightwards and the last leftwards, so both keep their
// margin whatever their length.
void RankingScrollView::placeColumns(Node* const columns[kColumns], float width, float y, float anchorY)
{
    const float s = Quorvan::UIScale;
    const float xs[kColumns] = {20 * s, width * 0.25f - 20 * s, width * 0.5f - 20 * s, width * 0.75f - 45 * s,
                                width - 25 * s};
    const float anchorXs[kColumns] = {0, 0.5f, 0.5f, 0.5f, 1};
    for (int i = 0; i < kColumns; ++i) {
        if (columns[i] == nullptr)
            continue;
        columns[i]->setAnchorPoint(Vec2(anchorXs[i], anchorY));
        columns[i]->setPosition(xs[i], y);
    }
}

int RankingScrollView::rowCount() { return int(RankingStore::getInstance()->getList(m_period).size()); }

ScrollViewItem* RankingScrollView::newRow(int index)
{
    // Checked before addRow, so that an index without an entry leaves no empty row in the list.
    if (entryAt(m_period, index) == nullptr)
        return nullptr;
    ScrollViewItem* row = addRow(index, "");
    if (row == nullptr)
        return nullptr;
    const float s = Quorvan::UIScale;
    // Depths -2, -1 and 1 put the background under the highlight and both under the texts and the
    // medal.
    if (Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png")) {
        background->setAnchorPoint(Vec2(0, 0));
        row->addChild(background, -2, kBackgroundTag);
    }
    if (Scale9Sprite* highlight = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png")) {
        highlight->setAnchorPoint(Vec2(0, 0));
        highlight->setName("scale9Bg");
        row->addChild(highlight, -1, kHighlightTag);
    }
    for (int i = 0; i < kColumns; ++i)
        row->addChild(Label::create("", Quorvan::MainFontFile, 14 * s), 1, kFirstLabelTag + i);
    Sprite* icon = Sprite::create();
    icon->setAnchorPoint(Vec2(0, 0.5f));
    row->addChild(icon, 1, kIconTag);
    bindRow(row, index);
    return row;
}

void RankingScrollView::bindRow(ScrollViewItem* row, int index)
{
    const RankingEntry* entry = entryAt(m_period, index);
    if (entry == nullptr)
        return;
    const float s = Quorvan::UIScale;
    const Size size(m_itemSize.width, float(m_rowHeight));
    row->setContentSize(size);
    // The rank comes from the first text, not from the entry's id. A text that doesn't start with
    // a number gives 0, which earns no medal.
    const int rank = std::atoi(textOf(*entry, 0).c_str());
    const bool medal = rank >= 1 && rank <= kMedals;

    if (auto* background = dynamic_cast<Scale9Sprite*>(row->getChildByTag(kBackgroundTag))) {
        background->setContentSize(size);
        background->setColor(SkinDataBase::getCurColor(7));
    }
    if (auto* highlight = dynamic_cast<Scale9Sprite*>(row->getChildByTag(kHighlightTag))) {
        highlight->setContentSize(size);
        highlight->setColor(SkinDataBase::getCurColor(8));
        highlight->setOpacity(60);
        // Set at every bind, because a reused row may have shown a medal rank before.
        highlight->setVisible(medal);
    }
    Node* labels[kColumns] = {};
    for (int i = 0; i < kColumns; ++i) {
        auto* label = dynamic_cast<Label*>(row->getChildByTag(kFirstLabelTag + i));
        if (label == nullptr)
            continue;
        label->setString(textOf(*entry, size_t(i)));
        // The first four columns share skin colour 5; the last one takes colour 2.
        label->setColor(SkinDataBase::getCurColor(i < 4 ? 5 : 2));
        labels[i] = label;
    }
    placeColumns(labels, size.width, size.height / 2, 0.5f);

    auto* icon = dynamic_cast<Sprite*>(row->getChildByTag(kIconTag));
    // Rank 2, for example, takes "orderRankingIcon_1.png".
    SpriteFrame* frame = medal ? SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                     "orderRankingIcon_" + std::to_string(rank - 1) + ".png")
                               : nullptr;
    if (icon != nullptr) {
        if (frame != nullptr)
            icon->setSpriteFrame(frame);
        icon->setPosition(15 * s, size.height / 2);
        // A reused sprite keeps its former picture, so it must be hidden when this entry has none.
        icon->setVisible(frame != nullptr);
    }
    // A medal stands for the number; without its picture the number shows.
    if (labels[0] != nullptr)
        labels[0]->setVisible(frame == nullptr);
}
