#pragma once

#include "Classes/Common/LivingInstance.h"
#include "Classes/UIModule/Transaction/BankStatements/BankStatementPopup.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class DropList;

namespace engine::network {
class HttpResponse;
}

// Exports the bank account's historical orders of a date range and market
// as a sheet: the range and market go sealed to the bank's export service,
// whose reply is the file itself; the user then chooses a folder and the
// bytes are written there as "quorvan_order_<begin>_<end>.xls" on the task
// pool, and a notice tells where it went ("export_data_err_0") or that it
// could not be written ("export_data_err_1"). A reply is offered for saving
// even after the popup closed: the request keeps its dates. Neither the
// request nor its sealed form is logged. One popup at a time. Main thread
// only (the write runs on the task pool).
class BusinessExportHistory : public BankStatementPopup {
public:
    // The folder the user chooses; false when none is chosen.
    using FolderChooser = std::function<bool(std::string& folder)>;

    static constexpr int kCloseTag = 4;
    static constexpr int kMarketListZ = 11;
    // Seconds the loading overlay waits for the reply.
    static constexpr float kWaitSeconds = 10;

    // Opens the popup centred on the popup layer; nothing while one exists.
    static void openPanel();
    static BusinessExportHistory* create();
    static BusinessExportHistory* getInstance() { return LivingInstance<BusinessExportHistory>::get(); }
    // The desktop's folder chooser unless a test puts another in its place
    // (null: the desktop's again).
    static void setFolderChooser(const FolderChooser& chooser);
    // The JSON text sent for the range and market index (0 or 1).
    static std::string requestText(const std::string& begin, const std::string& end, int64_t clientId,
                                   int marketIndex);
    // "quorvan_order_<begin>_<end>.xls".
    static std::string fileName(const std::string& begin, const std::string& end);
    // The reply of the request for that range: with a body, a folder is
    // chosen and the bytes saved there; without, an error line.
    static void exportHistorycalOrdersCall(const std::string& begin, const std::string& end,
                                           engine::network::HttpResponse* response);
    // The notice of a save.
    static void onExportSaved(const std::string& path, bool saved);

    virtual void onButton(PanelButton* sender);
    void onDatePicked(SelectOrderTime2Panel* picker) override;
    // Checks the range and sends the request.
    void okCallback();
    // Shows the market of the index (0 "market_id_0", 1 "market_id_1").
    void selectMarket(int index);

    int getMarketIndex() const { return m_marketIndex; }
    const std::string& getBegin() const { return m_begin; }
    const std::string& getEnd() const { return m_end; }
    DropList* getMarketList() const { return m_marketList; }

protected:
    BusinessExportHistory() = default;

    bool init() override;

private:
    LivingInstance<BusinessExportHistory> m_living{this};
    static FolderChooser s_folderChooser;
    static const std::array<const char*, 2> kMarketKeys;

    std::string m_begin;
    std::string m_end;
    int m_marketIndex = -1;
    DropList* m_marketList = nullptr;
};
