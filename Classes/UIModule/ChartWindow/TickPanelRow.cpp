/*
 * Builds one list row with a caption and two value labels, and finds those labels again by tag.
 * Callers fill the values in later through the lookup functions, so the tags used here and there
 * must match.
 */
#include "Classes/UIModule/ChartWindow/TickPanelRow.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/TickPanelColours.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

using namespace engine;

ScrollViewItem* createTickPanelRow(const Size& size, Label* caption, const char* valueText)
{
    const float s = Quorvan::UIScale;
    ScrollViewItem* row = ScrollViewItem::createWithColor(size, SkinDataBase::getCurColor(TickPanelColour::Row));
    if (row == nullptr || caption == nullptr)
        return nullptr;
    row->setOpacity(TickPanelColour::RowOpacity);
    // Keeps the row's opacity of 150 from reaching the labels, whose text stays fully opaque.
    row->setCascadeOpacityEnabled(false);
    row->setAnchorPoint(Vec2::ZERO);
    const float middle = size.height / 2;
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setPosition(2 * s, middle);
    caption->setColor(SkinDataBase::getCurColor(TickPanelColour::Caption));
    caption->setTag(RowTag::MainLabel);
    row->addChild(caption);
    const Color3B& valueColour = SkinDataBase::getCurColor(TickPanelColour::Value);
    // At scale 1 a 200 wide row centres the first value on x 98 and ends the second at x 195.
    // Either label failing makes the whole row null, so a returned row has both.
    if (!createTextLabelAt(valueText, TickPanelColour::RowFontSize * s, valueColour, Vec2(size.width / 2 - 2 * s, middle),
                           Vec2(0.5f, 0.5f), RowTag::QuotePrice, row, 0) ||
        !createTextLabelAt(valueText, TickPanelColour::RowFontSize * s, valueColour, Vec2(size.width - 5 * s, middle), Vec2(1, 0.5f),
                           RowTag::QuotePercent, row, 0))
        return nullptr;
    return row;
}

// The cast also yields null when the tagged child is not a Label.
Label* tickRowCaption(Node* row) { return dynamic_cast<Label*>(row->getChildByTag(RowTag::MainLabel)); }
Label* tickRowValue(Node* row) { return dynamic_cast<Label*>(row->getChildByTag(RowTag::QuotePrice)); }
Label* tickRowRightValue(Node* row) { return dynamic_cast<Label*>(row->getChildByTag(RowTag::QuotePercent)); }
