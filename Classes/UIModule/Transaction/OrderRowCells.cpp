/*
 * Makes the cells of an order list's row on first use and refills them afterwards. sizeRow has to
 * come first, because ensureContainer takes the container's size from the row. ensureLabel then
 * needs that container as parent, and setText fills the label it returns or the one labelOf finds.
 */
#include "Classes/UIModule/Transaction/OrderRowCells.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/OrderScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace OrderRowCells {

namespace {

constexpr float kRowInset = 20;
constexpr int kHighlightSkinColour = 9;

}  // namespace

Node* ensureContainer(ScrollViewItem* row, const OrderScrollView& list)
{
    Node* cells = row->getChildByTag(OrderScrollView::kCellContainerTag);
    const Size& size = row->getContentSize();
    if (cells == nullptr) {
        const float s = Quorvan::UIScale;
        cells = Node::create();
        cells->setAnchorPoint(Vec2(0, 0.5f));
        row->addChild(cells, 1, OrderScrollView::kCellContainerTag);
        Sprite* line = Sprite::create();
        line->setTextureRect(Rect(0, 0, size.width - kRowInset * s, 1 * s));
        line->setAnchorPoint(Vec2::ZERO);
        line->setColor(list.getRowColor());
        cells->addChild(line, 0, OrderScrollView::kSeparatorTag);
    }
    // Size, place and visibility are set on every call, so a row used again follows its current
    // size. The separator keeps the width it was made with.
    cells->setContentSize(size);
    cells->setPosition(0, size.height / 2);
    cells->setVisible(true);
    return cells;
}

Label* ensureLabel(Node* cells, const Cell& cell, const Geometry& geometry, const OrderScrollView& list,
                   const Color3B& colour)
{
    // A label that exists is returned as it is; the geometry, font and colour passed in count only
    // when it is made.
    if (auto* label = dynamic_cast<Label*>(cells->getChildByTag(cell.tag)))
        return label;
    const float s = Quorvan::UIScale;
    const Size& row = geometry.rowSize;
    const float width = row.width / float(geometry.columns);
    const float inset = size_t(cell.column) < geometry.insets.size() ? geometry.insets[size_t(cell.column)] * s : 0;
    const bool left = cell.column < geometry.leftColumns;
    // In a row 400 wide with four columns and an inset of 10 at scale 1, column 0 starts at 10 if
    // it is a left column, and a right-anchored column 1 ends at 190.
    const float x = left ? float(cell.column) * width + inset : float(cell.column + 1) * width - inset;
    float y = row.height / 2;
    if (cell.line == kUpper)
        y = row.height * geometry.upperRatio;
    else if (cell.line == kLower)
        y = row.height * geometry.lowerRatio;
    const Vec2 anchor(left ? 0.0f : 1.0f, 0.5f);
    const float fontSize = list.getColumnFontSize(cell.fontIndex);
    // The kind of label is settled here, and setText later tells the two apart by their type.
    if (cell.languageKey)
        return createLangLabelAt("", fontSize, colour, Vec2(x, y), anchor, cell.tag, cells, 1);
    return createTextLabelAt("", fontSize, colour, Vec2(x, y), anchor, cell.tag, cells, 1);
}

void setText(Label* label, const std::string& text)
{
    if (label == nullptr)
        return;
    // The key label has to be tested first: it is a Label too and would otherwise get the key as
    // its plain text.
    if (auto* keyed = dynamic_cast<LangLabelTTF*>(label)) {
        // Laying the text out again is the costly part of a fill.
        const LangData* entry = keyed->getLangEntry();
        // An unchanged key is therefore skipped, as is an unchanged plain text below.
        if (entry == nullptr || entry->getKey() != text)
            keyed->setLangKey(text, true);
    } else if (label->getString() != text)
        label->setString(text);
}

// A null row, a row without a container and a tag that belongs to no label all give null.
Label* labelOf(const ScrollViewItem* row, int tag)
{
    const Node* cells = row != nullptr ? row->getChildByTag(OrderScrollView::kCellContainerTag) : nullptr;
    return cells != nullptr ? dynamic_cast<Label*>(cells->getChildByTag(tag)) : nullptr;
}

void sizeRow(ScrollViewItem* row, const Size& rowSize)
{
    const float s = Quorvan::UIScale;
    row->setContentSize(rowSize);
    row->setHighlightRect(SkinDataBase::getCurColor(kHighlightSkinColour),
                          Rect(0, 0, rowSize.width - kRowInset * s, rowSize.height));
}

}  // namespace OrderRowCells
