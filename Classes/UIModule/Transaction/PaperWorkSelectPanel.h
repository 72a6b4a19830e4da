#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <string>

class MyScrollView;
class ScrollViewItem;

// A drop-down of text rows under its owner's button: the owner reads the
// pressed row (its text is the value) in its row callback. Created once by
// its owner, then shown and hidden; the rows play a short entrance when it
// shows. This class lists the two document kinds; its subclasses list other
// values. Main thread only.
class PaperWorkSelectPanel : public PopuPanelBase {
public:
    using RowCallback = std::function<void(ScrollViewItem* row)>;

    static constexpr float kRowHeight = 45;
    static constexpr int kLabelTag = 1;
    static constexpr int kLineTag = 2002;
    // Rows that play the entrance.
    static constexpr int kEntranceRows = 5;

    static PaperWorkSelectPanel* create(const engine::Color3B& colour, const engine::Size& size,
                                        const RowCallback& callback);

    void showPanel() override;
    void hidePanel() override;
    // A drop-down hides rather than centre itself.
    void centerInWindow(int width, int height) override;
    using PopuPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size, const RowCallback& callback);
    // Fills the rows (the list is empty before).
    virtual void buildList();
    virtual bool isTopDown() const { return m_topDown; }
    virtual void setTopDown(bool topDown) { m_topDown = topDown; }
    virtual MyScrollView* getList() const { return m_list; }

protected:
    PaperWorkSelectPanel() = default;

    // Appends a row showing the label (a language key when keyed) whose
    // value is the text.
    void addRow(const std::string& label, bool keyed, const std::string& text);

private:
    void playEntrance();

    MyScrollView* m_list = nullptr;
    RowCallback m_rowCallback;
    bool m_topDown = true;
};
