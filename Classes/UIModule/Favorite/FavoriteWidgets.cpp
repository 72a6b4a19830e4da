/*
 * Stateless helpers that build, colour and place widgets, and choose where dialogs go. Colours and
 * scale are read at the time of the call, so a widget keeps its old colour after a skin change
 * until something recolours it. The functions that make widgets return null on failure, which
 * callers must test. The bottom-button helpers find the caption by its child name "name", so that
 * name has to stay the same in all of them. fillRowsByIndex drives a list through its makeRow
 * callback and the list's own updateRow.
 */
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/MiniWindow.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;

namespace FavoriteWidgets {

// At a UIScale of 1.5 the font size 14 becomes 21.
float scaled(float points) { return points * Quorvan::UIScale; }

const Color3B& skinColour(int slot) { return SkinDataBase::getCurColor(slot); }

void showTip(const char* key)
{
    // Without a notice panel the tip is dropped silently.
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, kTipSeconds);
}

Sprite* plainSprite(const Size& size, int slot)
{
    Sprite* sprite = Sprite::create();
    if (sprite == nullptr)
        return nullptr;
    // The sprite has no image, so this rectangle is what gives it a size.
    sprite->setTextureRect(Rect(0, 0, size.width, size.height));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setColor(skinColour(slot));
    return sprite;
}

PanelButton* bottomButton(const Size& size, int tag, const std::string& key,
                          const std::function<void(PanelButton*)>& click)
{
    PanelButton* button = PanelButton::createColorFrame(skinColour(7), skinColour(7), size);
    LangLabelTTF* caption = LangLabelTTF::create(key, Quorvan::MainFontFile, scaled(kFontSize));
    if (button == nullptr || caption == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->clickCallback = click;
    button->hoverCallback = [](PanelButton* hovered) { onCaptionHover(hovered); };
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setColor(skinColour(5));
    button->addChild(caption, 2, "name");
    // Comes after addChild, because centreCaption looks the caption up among the button's
    // children.
    centreCaption(button, size);
    return button;
}

void skinBottomButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    button->setImageColor(skinColour(7));
    if (Node* caption = button->getChildByName("name"))
        caption->setColor(skinColour(5));
}

void onCaptionHover(PanelButton* button)
{
    if (button == nullptr)
        return;
    // Reads the button's present state, so the same callback serves the mouse entering and
    // leaving.
    if (Node* caption = button->getChildByName("name"))
        caption->setColor(skinColour(button->isHovered() ? 10 : 5));
}

void centreCaption(PanelButton* button, const Size& size)
{
    if (button == nullptr)
        return;
    button->setImageSize(size);
    if (Node* caption = button->getChildByName("name"))
        caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
}

Vec2 centreOf(Node* parent)
{
    Size area = parent->getContentSize();
    if (area.width <= 0 || area.height <= 0)
        area = Director::getInstance()->getWinSizeForView(parent->getGLView());
    // Rounding down keeps the centre off half points: an area 301 by 200 gives (150, 100), not
    // (150.5, 100).
    return Vec2(std::floor(area.width / 2), std::floor(area.height / 2));
}

Node* dialogParent()
{
    // The setting alone is not enough: while it is on but no mini window exists, the dialog goes
    // to the main window. The last fallback can be null before a scene runs, and showInputPanel
    // then shows nothing.
    if (SettingData::getInstance()->miniWindowOpen.get() && MiniWindow::exists())
        return MiniWindow::getInstance()->getRootLayer();
    // The main window's popups live in its popup layer, over the scene.
    if (PopupLayer::exists())
        return PopupLayer::getInstance();
    return Director::getInstance()->getRunningScene();
}

InputPanel* showInputPanel(Node* parent, const Size& size, const std::string& titleKey, int maxLength,
                           const InputPanel::ConfirmCallback& confirm,
                           const std::function<bool(const std::string&)>& check)
{
    if (parent == nullptr)
        return nullptr;
    InputPanel* input = InputPanel::create(size, titleKey, maxLength, confirm);
    if (input == nullptr)
        return nullptr;
    // Set before the panel is shown, so no OK can arrive without the check.
    input->checkCallback = check;
    input->setPosition(centreOf(parent));
    parent->addChild(input, kDialogZOrder);
    input->setMaskShown(false);
    input->showPanel();
    return input;
}

}  // namespace FavoriteWidgets

#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "engine/scene/Label.h"

#include <algorithm>

namespace FavoriteWidgets {

void fillRowsByIndex(StockScrollView& list, const std::function<ScrollViewItem*(StockInfo*)>& makeRow)
{
    const std::vector<StockInfo*>& symbols = list.getSymbols();
    // A negative row count is raised to 0 before the cast, since as a size_t it would turn into a
    // huge number. With 12 rows to keep and 5 symbols the count is 5; with 12 and 300 it is 12.
    const size_t count = std::min(size_t(std::max(list.getRowsToKeep(), 0)), symbols.size());
    for (size_t i = 0; i < count; ++i) {
        ScrollViewItem* row = i < list.getItems().size() ? list.getItems()[i] : nullptr;
        if (row == nullptr) {
            row = makeRow(symbols[i]);
            // A failed row ends the filling; the rows already filled stay.
            if (row == nullptr)
                break;
            list.addItem(row);
        }
        // The row's index goes in before updateRow, so an override can rely on it. New rows take
        // this path too, which lets makeRow leave symbol-dependent state, such as the search
        // list's star, to updateRow.
        row->setUserValue(int(i));
        list.updateRow(row, symbols[i]);
    }
    // Surplus rows leave from the back, so the rows kept hold their indexes: 12 rows and a count
    // of 5 drop rows 11 down to 7 first, then 6 and 5.
    while (list.getItems().size() > count)
        list.removeItem(list.getItems().back());
    list.setHoverItem(nullptr);
}

Node* addLabel(Node* parent, const std::string& name, const std::string& text, float fontSize, float anchorX,
               float anchorY, float x, float y, int slot)
{
    Label* label = Label::create(text, Quorvan::MainFontFile, fontSize);
    if (label == nullptr)
        return nullptr;
    // The anchor picks which point of the label lands on (x, y), so two labels can share a
    // position and still not overlap.
    label->setAnchorPoint(Vec2(anchorX, anchorY));
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    label->setPosition(x, y);
    label->setColor(skinColour(slot));
    parent->addChild(label, 2, name);
    return label;
}

}  // namespace FavoriteWidgets

#include "Classes/DataBase/FavoritesData.h"

#include <cstdio>

namespace FavoriteWidgets {

std::string countedName(const std::string& name)
{
    char text[256];
    // A list captioned Tech with 3 symbols gives "Tech(3)". The buffer bounds the result to 255
    // bytes and the terminator.
    std::snprintf(text, sizeof text, "%s(%d)", FavoritesData::listCaption(name).c_str(),
                  int(FavoritesData::getInstance()->getStockCount(name)));
    return text;
}

ScrollViewItem* plainRow(const Size& size, float anchorY, int itemType)
{
    ScrollViewItem* row = ScrollViewItem::createWithColor(size, skinColour(7));
    if (row == nullptr)
        return nullptr;
    row->setAnchorPoint(Vec2(0, anchorY));
    row->setItemType(itemType);
    return row;
}

ScrollViewItem* framedRow(const Size& size, const std::string& name, int frameSlot)
{
    ScrollViewItem* row = ScrollViewItem::createWithColor(size, skinColour(7));
    if (row == nullptr)
        return nullptr;
    // Anchored at the middle of its top edge, while plainRow anchors at the left, so positions
    // worked out for one kind of row do not fit the other.
    row->setAnchorPoint(Vec2(0.5f, 1));
    row->setText(name);
    row->setHoverHighlight(false);
    // A missing frame image is no failure: the row is still returned, just without the frame's
    // colour.
    if (Sprite* frame = row->setHighlightImage("stockFrameLayout.png", size)) {
        frame->setColor(skinColour(frameSlot));
        frame->setOpacity(120);
    }
    row->setSelectedHighlight(true, 255);
    return row;
}

}  // namespace FavoriteWidgets
