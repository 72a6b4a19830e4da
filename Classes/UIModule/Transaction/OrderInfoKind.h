#pragma once

#include "Classes/UIModule/Transaction/OrderInfoBase.h"
#include "Classes/WorldScene.h"
#include "engine/core/Ref.h"

// What every kind of detail view has alike: one instance per kind, made on
// the first hover of a row of its list and kept in the main scene (hidden
// between hovers); showInfo places and shows it beside a row, updateInfo
// fills it with a record or reads its record again by key (View::findRecord).
// Main thread only.
template <class View, class Record>
class OrderInfoKind : public OrderInfoBase {
public:
    // Autoreleased; null when it cannot be made.
    static View* create()
    {
        auto* view = new View();
        return engine::autoreleasedIf(view, view->init());
    }

    // The view, or null before the first hover.
    static View* getInstance() { return s_instance; }

    // Beside the world point; the record is filled in next by updateInfo.
    static View* showInfo(Record* /*record*/, const engine::Vec2& point, MyScrollView* ownerList)
    {
        if (s_instance == nullptr) {
            if (!WorldScene::exists())
                return nullptr;
            View* view = create();
            if (view == nullptr)
                return nullptr;
            WorldScene::getInstance()->addChild(view, kZOrder);
            view->setAnchorPoint(engine::Vec2(0, 0.5f));
            s_instance = view;
        }
        s_instance->setOwnerList(ownerList);
        s_instance->showAt(point);
        s_instance->showPanel();
        return s_instance;
    }

    // Only while the view shows: the record, or without one the record of
    // the shown key again (nothing when it is gone).
    static void updateInfo(Record* record)
    {
        View* view = s_instance;
        if (view == nullptr || !view->isVisible())
            return;
        if (record == nullptr) {
            const std::string key = view->getKey();
            if (key.empty())
                return;
            record = View::findRecord(key);
        }
        if (record != nullptr)
            view->setRecord(*record);
    }

    void refresh() override { updateInfo(nullptr); }

protected:
    OrderInfoKind() = default;
    ~OrderInfoKind() override
    {
        if (static_cast<OrderInfoBase*>(s_instance) == this)
            s_instance = nullptr;
    }

    virtual void setRecord(Record& record) = 0;

private:
    static inline View* s_instance = nullptr;
};
