#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine
class MyScrollView;
class PanelButton;

// One line of a contract's details: a name and its value (UTF-8).
struct ContractRow {
    std::string name;
    std::string value;
};

// The contract details of a symbol as rows of "name:" and value, in a popup
// made once by the popup layer and hidden between requests. The details are
// a small file per exchange and code that the contract service gives
// (gzip, then every byte XORed with the databases' key, then a record
// stream of name and value texts); every file that reads is kept in the
// cache below the writable folder and read from there the next time, until
// the refresh button fetches it again. A file that does not read is never
// kept, and a kept one that no longer reads is deleted and fetched once.
// An exchange or code that could leave the cache folder names no file: its
// details are fetched and shown every time. Main thread only.
class ContractInformationPanel : public PopuPanelBase {
public:
    static constexpr int kCloseTag = 1;
    static constexpr float kWidth = 640;
    static constexpr float kHeight = 560;
    static constexpr float kTipSeconds = 5;
    // A file inflates to at most this many times its size.
    static constexpr size_t kInflateFactor = 20;
    static constexpr const char* kRequestTag = "showCodeContractInformation";
    static constexpr const char* kCacheFolder = "hCache/contractInfo/";

    // Autoreleased; null when it cannot be made.
    static ContractInformationPanel* create(const engine::Color3B& colour, float width, float height);

    // The exchange and code as the service names them: the code upper-cased
    // with "+" as "_", then "NY$" asked for as "NYF", "NYM" and "CMX" codes
    // without their last two characters, "CF", "CZC", "DCE" and "SHF" codes
    // cut before their first digit.
    static void mapCodeForService(std::string& exchange, std::string& code);
    // The cache file of the exchange and code as the service names them;
    // empty when either is empty or holds "/", "\\", ".." or a control
    // character.
    static std::string cachePath(const std::string& exchange, const std::string& code);
    // The rows of a file; none when it does not inflate whole within
    // kInflateFactor times its size. Rows without a name are left out.
    static std::optional<std::vector<ContractRow>> readRows(const uint8_t* bytes, size_t length);

    // Shows the details of the symbol: from the cache, else from the
    // service. The popup shows once a file was read.
    void requestInformation(const std::string& code, const std::string& exchange);
    // Sizes the popup for the room (never larger than it, nor wider than
    // 640 x scale) and lays the rows out from the top.
    void layoutRows(int availableWidth, int availableHeight);
    // Fetches the shown symbol's file again (not while the waiting overlay
    // shows).
    void onRefresh();
    void onClose();

    const std::vector<ContractRow>& getRows() const { return m_rows; }
    MyScrollView* getList() const { return m_list; }
    PanelButton* getRefreshButton() const { return m_refresh; }
    const std::string& getCode() const { return m_code; }
    const std::string& getExchange() const { return m_exchange; }

    // The room given (the popup layer's): the rows are laid out for it.
    void setContentSize(const engine::Size& room) override;
    void hidePanel() override;
    void applySkin() override;

protected:
    ContractInformationPanel();
    ~ContractInformationPanel() override;

private:
    bool initPopup(const engine::Color3B& colour, float width, float height);
    void fetch();
    void onReply(const std::string& exchange, const std::string& code, engine::network::HttpResponse* response);
    // Shows the file's rows; false (having told the user and hidden the
    // popup) when it does not read.
    bool parseBody(const uint8_t* bytes, size_t length);
    // Sizes the popup for the rows and shows it.
    void showRows(std::vector<ContractRow> rows);
    void fail(const char* key);
    void clearRows();
    void buildRows();
    void setInputEnabled(bool enabled);

    MyScrollView* m_list = nullptr;
    PanelButton* m_refresh = nullptr;
    std::string m_code;
    std::string m_exchange;
    std::vector<ContractRow> m_rows;
    engine::Size m_room;
    // Replies of requests made by this popup check it before they touch it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
