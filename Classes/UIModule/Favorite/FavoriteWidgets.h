#pragma once

#include "Classes/UIModule/GeneralModule/InputPanel.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Size;
class Sprite;
class Vec2;
struct Color3B;
}  // namespace engine
class LangLabelTTF;
class PanelButton;

// What the watch-list panel and its popups share: sizes in design units,
// skin colours, notices, the colour-frame buttons of their bottom bands and
// the window that holds their dialogs. Main thread only.
namespace FavoriteWidgets {

constexpr float kBandHeight = 44;
constexpr float kFontSize = 14;
constexpr float kTipSeconds = 5;
constexpr int kMaxGroupName = 8;
constexpr int kDialogZOrder = 8880;
// The skin colour of what is chosen or marked: the current tab and its
// underline, the active sort arrow, the rings and the stars of symbols in
// the list.
constexpr int kMarkSlot = 0;
constexpr const char* kHoverSound = "res/audio/mouseHover.mp3";

float scaled(float points);
const engine::Color3B& skinColour(int slot);
// A white notice of the language key for five seconds.
void showTip(const char* key);
// A plain rectangle of the size, anchored at (0, 0), in the skin colour.
engine::Sprite* plainSprite(const engine::Size& size, int slot);
// A colour-frame button of the size in skin colour 7 with a centred
// caption of the key (child "name"), hovering with onCaptionHover.
PanelButton* bottomButton(const engine::Size& size, int tag, const std::string& key,
                          const std::function<void(PanelButton*)>& click);
// A bottom button's frame and caption in the current skin (7 and 5); a null
// button is passed over.
void skinBottomButton(PanelButton* button);
// The captions of the bottom buttons: skin colour 10 under the mouse, 5
// otherwise.
void onCaptionHover(PanelButton* button);
// Re-centres a bottom button's caption after its frame changed size.
void centreCaption(PanelButton* button, const engine::Size& size);
// The node that the watch-list's dialogs go into: the mini window's while
// mini-window mode is on, else the main window's popup layer (or the
// running scene while there is none).
engine::Node* dialogParent();
// The middle of the parent (of its window when it has no size), in whole
// points.
engine::Vec2 centreOf(engine::Node* parent);
// An input popup at the parent's centre (in whole points), at z 8880,
// without the dark mask, shown. The check runs on OK and keeps it open
// when it refuses.
InputPanel* showInputPanel(engine::Node* parent, const engine::Size& size, const std::string& titleKey, int maxLength,
                           const InputPanel::ConfirmCallback& confirm,
                           const std::function<bool(const std::string&)>& check);

}  // namespace FavoriteWidgets

class ScrollViewItem;
class StockInfo;
class StockScrollView;

namespace FavoriteWidgets {

// Rows for the list's first symbols, as many as its view keeps: row i is
// made (by makeRow) when missing, else re-filled (updateRow) for symbol i;
// rows beyond go.
void fillRowsByIndex(StockScrollView& list, const std::function<ScrollViewItem*(StockInfo*)>& makeRow);
// A left-aligned label of the text, anchored as given, at the position, in
// the skin colour; added to the parent under the name. Null when it cannot
// be made.
engine::Node* addLabel(engine::Node* parent, const std::string& name, const std::string& text, float fontSize,
                       float anchorX, float anchorY, float x, float y, int slot);

}  // namespace FavoriteWidgets

namespace FavoriteWidgets {

// A row of the skin's list colour, anchored at its left and the given
// height, of the item type. Null when it cannot be made.
ScrollViewItem* plainRow(const engine::Size& size, float anchorY, int itemType);
// "caption(count)": a list's caption and the number of its symbols.
std::string countedName(const std::string& name);
// A row of a group list: transparent, its name as text, framed by
// "stockFrameLayout.png" in the skin colour at full opacity, without hover.
ScrollViewItem* framedRow(const engine::Size& size, const std::string& name, int frameSlot);

}  // namespace FavoriteWidgets
