#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
class Size;
}  // namespace engine
class ChartPane;
class MyScrollView;
class ScrollViewItem;
class ShowTipsNode;
struct DataNewsItem;

// What the widget kit asks of the parts of the program that stand above it
// or come later: the main scenes' tooltip, the world scene, the main
// window's popup layer, the mini window, the chart's text drawings, the
// number box's text field and the news list's release rows. Each part
// registers itself here when it exists (WidgetNeighbours::set...); until then
// the widgets go without it.

// The main window's world scene (WorldScene), which registers itself while
// it exists.
class WidgetWorld {
public:
    virtual ~WidgetWorld() = default;
    // Sets the main window's cursor when the shape differs from the current
    // one, and remembers the node as the one under the pointer.
    virtual void setCursor(int shape, engine::Node* node) = 0;
    // The scene's own key handling runs only while this and the scene-input
    // switch are on: a text field takes the keys while it edits.
    virtual void setKeysEnabled(bool enabled) = 0;
    // The scene's input as a whole: off while a popup shows.
    virtual void setSceneInputEnabled(bool enabled) = 0;
    // Asks the quotes of the symbols that the panels show (the symbol
    // pickers among them).
    virtual void requestPanelQuotes() = 0;
    // Subscribes the advanced quotes again; with checkConnecting not while
    // the connecting stage is still up.
    virtual void setAdvSubscription(bool checkConnecting) = 0;
    // Asks the user to confirm closing the chart pane.
    virtual void confirmCloseChartWindow(ChartPane* pane) = 0;
    // Removes the symbol from the chart pane and renews the subscription.
    virtual void removeChartSymbol(ChartPane* pane, bool save) = 0;
    // The picture of a note or news item shown large, with its text.
    virtual void showNewsImage(const std::string& text, const std::string& imageAddress) = 0;
};

// The main window's popup layer (PopupLayer) as its popups use it.
class WidgetPopupLayer {
public:
    virtual ~WidgetPopupLayer() = default;
    // The shared dimmer under the popup at the z-order (show), or released
    // by it (hide).
    virtual void setDimmer(bool show, int zOrder) = 0;
    // Adds a popup made elsewhere to the layer, at the popups' z-order.
    virtual void hostPopup(engine::Node* popup) = 0;
};

// The mini window (MiniWindow), as the widget kit and the main scene use it.
class WidgetMiniWindow {
public:
    virtual ~WidgetMiniWindow() = default;
    // Darkens the mini window under a popup shown there (true), or lifts it.
    virtual void setDimmed(bool dimmed) = 0;
    // Shows a docked panel in the mini window: 0 favourites, 1 news, 2
    // calendar, 3 quote wall, 4 trading area.
    virtual void showPanel(int type) = 0;
    // Its close: the window hides (in mini-window mode the news and calendar
    // flags go off and the quote wall hides).
    virtual void hide() = 0;
    // The same close as the program ends: the main window, which the exit
    // takes off the screen, is not brought back for it.
    virtual void hideAtExit() = 0;
    // Enters or leaves mini-window mode; withPanel brings the docked panels
    // along.
    virtual void setMiniMode(bool on, bool withPanel) = 0;
    // The mini window's size in points; resizing keeps it where it stands,
    // within its limits.
    virtual engine::Size getSize() const = 0;
    virtual void resize(const engine::Size& size) = 0;
    // The scene that the mini window draws, where its popups and notices go;
    // null while it has none.
    virtual engine::Scene* getScene() = 0;
};

// A chart text drawing (DrawingBase) as the drawing-text popup edits it.
class WidgetTextDrawing {
public:
    virtual ~WidgetTextDrawing() = default;
    virtual std::string getText() const = 0;
    virtual void setText(const std::string& text) = 0;
    // The pair of values saved with the drawing after its text.
    virtual void setStoredValues(int32_t first, int32_t second) = 0;
    // Editing the text was cancelled.
    virtual void onTextEditCancelled() = 0;
    // Marks the drawing-tool manager of the chart view it is drawn on as
    // changed.
    virtual void setToolsChanged() = 0;
};

// The input kit's cursor text field (CCCursorTextField) as the number box
// holds it.
class WidgetTextField {
public:
    using Callback = std::function<void(WidgetTextField* field)>;
    // The event code of an edit that changed the text.
    static constexpr int kEdited = 4;
    // The input mode that takes whole numbers.
    static constexpr int kInteger = 1;

    virtual ~WidgetTextField() = default;
    // The field as drawn; the box adds it as a child.
    virtual engine::Node* getNode() = 0;
    virtual void openIME() = 0;
    virtual void closeIME() = 0;
    virtual std::string getText() const = 0;
    virtual void setText(const std::string& text) = 0;
    // Characters the field holds at most.
    virtual void setMaxLength(int length) = 0;
    virtual void setNewlineRefused(bool refused) = 0;
    virtual void setInputMode(int mode) = 0;
    // Adds a callback for the event code.
    virtual void setKeyCallback(int code, const Callback& callback) = 0;
};

// The input kit's text fields.
class WidgetTextFields {
public:
    virtual ~WidgetTextFields() = default;
    // Autoreleased; null when it cannot be made.
    virtual WidgetTextField* createField(const std::string& placeholder, const std::string& fontName,
                                         float fontSize, const engine::Size& dimensions) = 0;
    // How many text fields exist in the program.
    virtual int getFieldCount() const = 0;
};

// The news list's rows of data releases (NewsScrollView::createNewsItem),
// which a tooltip lists for the releases marked on a chart.
class WidgetNewsRows {
public:
    virtual ~WidgetNewsRows() = default;
    // The row of one release for the list, as wide as its view; not yet
    // added to it. The style is the one of the symbol's release marks (2:
    // effects shown inverted). Autoreleased; null when it cannot be made.
    virtual ScrollViewItem* createNewsItem(MyScrollView* list, const DataNewsItem& release, int style) = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class WidgetNeighbours {
public:
    // The main window's tooltip: buttons in the main window show theirs
    // there unless given another window's.
    static ShowTipsNode* mainTips() { return s_mainTips; }
    static void setMainTips(ShowTipsNode* tips) { s_mainTips = tips; }
    static WidgetWorld* world() { return s_world; }
    static void setWorld(WidgetWorld* world) { s_world = world; }
    static WidgetPopupLayer* popupLayer() { return s_popupLayer; }
    static void setPopupLayer(WidgetPopupLayer* layer) { s_popupLayer = layer; }
    static WidgetMiniWindow* miniWindow() { return s_miniWindow; }
    static void setMiniWindow(WidgetMiniWindow* miniWindow) { s_miniWindow = miniWindow; }
    static WidgetTextFields* textFields() { return s_textFields; }
    static void setTextFields(WidgetTextFields* fields) { s_textFields = fields; }
    static WidgetNewsRows* newsRows() { return s_newsRows; }
    static void setNewsRows(WidgetNewsRows* rows) { s_newsRows = rows; }

private:
    static inline ShowTipsNode* s_mainTips = nullptr;
    static inline WidgetWorld* s_world = nullptr;
    static inline WidgetPopupLayer* s_popupLayer = nullptr;
    static inline WidgetMiniWindow* s_miniWindow = nullptr;
    static inline WidgetTextFields* s_textFields = nullptr;
    static inline WidgetNewsRows* s_newsRows = nullptr;
};
