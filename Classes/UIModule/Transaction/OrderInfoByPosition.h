#pragma once

#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/OrderInfoKind.h"

#include <string>

// The detail view of a demo position (one symbol and side), from its display texts. Main thread only.
class OrderInfoByPosition : public OrderInfoKind<OrderInfoByPosition, OrderRecordManager::PositionValue> {
public:
    // The record under the key, or null.
    static OrderRecordManager::PositionValue* findRecord(const std::string& key);

    void buildLayout() override;
    void setRecord(OrderRecordManager::PositionValue& record) override;

private:
    friend class OrderInfoKind<OrderInfoByPosition, OrderRecordManager::PositionValue>;
    OrderInfoByPosition() = default;
};
