#pragma once

#include "Classes/Common/LivingInstance.h"
#include "Classes/UIModule/Transaction/BankStatements/BankStatementPage.h"

#include <array>
#include <string>

class PanelButton;
class TimerFilterControl;
struct BankFeeRecord;

// The bank account's fee-flow page: day by day, the bank's and the
// exchange's trading fee of a date range (4007). The range comes from a
// period filter (period 3, a month back, is asked at once on opening) or a
// custom range entered in CrashFlowFilter; a "loadMore" row asks for the next
// page, which joins the old rows with the list kept at its end. One page at a
// time. Main thread only.
class BusinessCrashFlow : public BankStatementPage {
public:
    static constexpr int kFilterTag = 1;
    static constexpr int kCustomRangeTag = 4;
    static constexpr int kLoadMoreTag = 12;

    // Opens the page centred on the popup layer; nothing while one exists.
    static void openPanel();
    // Registers both statement pages as the funds page's statement links.
    static void install();
    // Autoreleased; null when it cannot be made.
    static BusinessCrashFlow* create();
    static BusinessCrashFlow* getInstance() { return LivingInstance<BusinessCrashFlow>::get(); }

    virtual engine::Size getPanelSize() const;
    virtual void buildDateFilter();
    // The filter's period buttons (1 to 3) and its custom-range button (4).
    virtual void onFilterButton(PanelButton* sender);

    void onCustomRange(const std::string& begin, const std::string& end);
    void onLoadMore(PanelButton* sender);
    // The rows again from the bank account's fee flow.
    void onFeeFlowUpdate();
    void onDatePicked(SelectOrderTime2Panel* /*picker*/) override {}

    TimerFilterControl* getFilter() const { return m_filter; }
    const std::string& getBeginDate() const { return m_begin; }
    const std::string& getEndDate() const { return m_end; }
    const std::string& getPagingKey() const { return m_pagingKey; }

protected:
    BusinessCrashFlow() = default;

    bool init() override;

private:
    LivingInstance<BusinessCrashFlow> m_living{this};
    void addFeeRow(const std::string& date, const char* kindKey, int64_t amount, int index);
    void addLoadMoreRow(int index);
    void ask(const std::string& begin, const std::string& end);

    TimerFilterControl* m_filter = nullptr;
    std::string m_begin;
    std::string m_end;
    std::string m_pagingKey;
    bool m_append = false;
    // The load-more caption, date, fee kind and amount (x the scale).
    std::array<float, 4> m_fontSizes{{11, 14, 14, 14}};
};
