#pragma once

#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"

// The demo account's positions, one per symbol and side: name and code,
// side and hands, floating profit and open price, over three columns. A row
// keeps the position's key and finds the position again on use. Main
// thread only.
class SimulatedPositionScroll : public SimulatedOrderScroll {
public:
    static constexpr int kItemType = 14;
    enum Tag { kNameTag = 1, kSideTag = 2, kProfitTag = 3, kCodeTag = 4, kHandsTag = 5, kPriceTag = 6 };

    static SimulatedPositionScroll* create(const engine::Size& viewSize, unsigned rowHeight);

    int getRecordCount() override;
    Records getRecords() override;
    void fillRow(ScrollViewItem* row, int index, Records records) override;
    void applySkin() override;
    bool hasRowMenu() const override { return false; }
    std::string keyAt(int dataIndex) override;

    virtual void updatePositionRow(ScrollViewItem* row, const OrderRecordManager::PositionValue& position);
    // The position the row shows; null when it is gone.
    OrderRecordManager::PositionValue* positionOf(const ScrollViewItem* row) const;

protected:
    SimulatedPositionScroll();
    int getDataCount() override;
    int rowCountOf(Records records) const override;
    int rowItemType() const override { return kItemType; }

private:
    const OrderRecordManager::PositionRows& readPositions();
    // Colours the side and profit cells by the position.
    void colourByPosition(ScrollViewItem* row, const DemoPositionRecord& record) const;

    const OrderRecordManager::PositionRows* m_positions = nullptr;
};
