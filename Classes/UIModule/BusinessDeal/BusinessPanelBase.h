#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>
#include <vector>

class CCCursorTextField;
class IconTitleInput;

// The base of the bank account's form popups (login, password, transfers,
// records, electronic account, account opening, order change) and of the
// demo order entry: a popup that keeps its input rows, in the order it made
// them, and applies to all of them what the popup does: enabled while it
// shows, disabled while hidden (so no hidden form keeps the keyboard),
// cleared, laid out and re-coloured together. The rows are the popup's
// children (or its nodes'); the list does not own them. Main thread only.
class BusinessPanelBase : public PopuPanelBase, public ReSizeNode {
public:
    // The popup base's showing, then the rows enabled.
    virtual void show();
    // The popup base's hiding, then the rows disabled.
    virtual void hide();
    // Bound to the tab (3) and return (1) keys of every row's field; nothing
    // here.
    virtual void onRowEvent3(CCCursorTextField* field);
    virtual void onRowEvent1(CCCursorTextField* field);
    // Where a form puts itself; nothing here.
    virtual void placePanel(const engine::Size& visible);
    // In the middle of the main window's visible size, in whole points,
    // shrunk to fit it when larger.
    virtual void centerInWindow();
    using PopuPanelBase::centerInWindow;
    virtual void setInputsEnabled(bool enabled);
    // Every row's text emptied.
    virtual void resetInputs();
    // 30 x the interface scale while the bank account has an electronic
    // account bound, else 0: the transfer forms' rows move down by it.
    virtual float getTopOffset() const;
    // Every row laid out for the size.
    virtual void layoutInputs(const engine::Size& size);
    void applySkin() override;
    // The rows follow the popup, not the window.
    void onWindowResized(float width, float height) override;

    const std::vector<IconTitleInput*>& getInputs() const { return m_inputs; }

protected:
    BusinessPanelBase() = default;

    // A page that lives inside another popup: framed, without a show
    // animation, a dark mask or closing on outside presses.
    bool initPage(const engine::Color3B& colour, const engine::Size& size);

    // A row of the icon, the title and the placeholder keys, its field
    // taking at most `maxLength` characters of the input mode; named by its
    // index ("%d"), appended to the rows and added to the parent (the popup
    // when null). Its title column is `titleWidth` wide (0: the row's
    // default). Null when it cannot be made.
    IconTitleInput* createIconTitleInput(const std::string& icon, const std::string& titleKey,
                                         const std::string& placeholderKey, const engine::Size& size, int maxLength,
                                         int inputMode, engine::Node* parent = nullptr, float titleWidth = 0);
    // The title column of the password change's rows: 110 x scale, the
    // row's default in English.
    static float passwordTitleWidth();

    // The row of an amount to move: (width - 42) x 60 x scale, at most two
    // decimals.
    IconTitleInput* createAmountRow(const std::string& icon, const std::string& titleKey,
                                    const std::string& placeholderKey, float width);
    static engine::Size amountRowSize(float width);

private:
    std::vector<IconTitleInput*> m_inputs;
};
