#pragma once

#include "Classes/Common/LivingInstance.h"
#include "Classes/UIModule/Transaction/BankStatements/BankStatementPopup.h"

#include <functional>
#include <string>

// The fee-flow page's custom range: a begin and an end date picked in the
// order filters' date picker and a confirm button that hands both to the
// page once the end is not before the begin ("jusgeTimeEnd" otherwise, and
// the popup stays). One at a time. Main thread only.
class CrashFlowFilter : public BankStatementPopup {
public:
    using Confirm = std::function<void(const std::string& begin, const std::string& end)>;

    static constexpr int kCloseTag = 3;

    // Opens the popup centred on the popup layer with the range shown;
    // nothing while one exists. An opener makes it its own: it closes with
    // it, unconfirmed.
    static void openPanel(const std::string& begin, const std::string& end, const Confirm& confirm,
                          PopuPanelBase* opener = nullptr);
    static CrashFlowFilter* create();
    static CrashFlowFilter* getInstance() { return LivingInstance<CrashFlowFilter>::get(); }

    // Only when both texts are given: kept and shown.
    void setDates(const std::string& begin, const std::string& end);
    virtual void onButton(PanelButton* sender);
    void onDatePicked(SelectOrderTime2Panel* picker) override;
    void confirm();

    const std::string& getBegin() const { return m_begin; }
    const std::string& getEnd() const { return m_end; }

protected:
    CrashFlowFilter() = default;

    bool init() override;
    // The confirm callback goes with the opener.
    void onOpenerGone(bool insideOpener) override;

private:
    LivingInstance<CrashFlowFilter> m_living{this};
    std::string m_begin;
    std::string m_end;
    Confirm m_confirm;
};
