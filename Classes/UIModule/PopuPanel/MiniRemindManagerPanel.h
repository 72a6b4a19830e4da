#pragma once

#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"

// The notification stack of the mini window: the same stack, in the mini
// window's scene and placed for it.
class MiniRemindManagerPanel : public RemindManagerPanel {
public:
    // The mini window's stack, made on first use in its scene; null while
    // the mini window has none.
    static MiniRemindManagerPanel* getInstance();
    static bool exists() { return s_miniInstance != nullptr; }

    void placeInWindow() override;

protected:
    friend class RemindManagerPanel;
    MiniRemindManagerPanel() = default;
    ~MiniRemindManagerPanel() override;

private:
    static MiniRemindManagerPanel* s_miniInstance;
};
