#pragma once

#include "Classes/UIModule/BusinessOpen/BusinessOpenFirstClass.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenUpload.h"

#include <memory>

namespace engine {
class EventCustom;
class Sprite;
namespace network {
class HttpClient;
class HttpResponse;
} // namespace network
} // namespace engine
class BusinessOpenOccupation;
class DropList;
class RoundedButton;
class SelectOrderTime2Panel;

// The form of a second-class (electronic) bank account: the personal data,
// the occupation, gender and validity choices, the document's dates and two
// pictures of the identity card, sent in one sealed POST to the bank's side
// channel. The reply brings the text-message check on top; "jump" goes
// straight to the bind-mode first-class form. Pictures, documents and the
// key never reach a log line. Main thread only.
class BusinessOpenSecondClass : public BusinessOpenFirstClass {
public:
    enum Tag { kSubmitTag = 1, kJumpTag = 2, kFrontTag = 3, kBackTag = 4, kHideTag = 5 };
    enum RowKey { kOccupationRow = 6, kGenderRow = 7, kValidityRow = 8, kSignDateRow = 9, kEndDateRow = 10 };
    static constexpr int kFieldLength = 60;
    // The transfer of the upload may take this long, connecting included.
    static constexpr int kUploadSeconds = 1000000;
    static constexpr float kLoadingSeconds = 30;

    static BusinessOpenSecondClass* create(const engine::Color3B& colour, const engine::Size& size);
    // The occupation keys ("Occupation_title_0" to 12), made once.
    static const std::vector<std::string>& occupationKeys();

    using BusinessOpenFirstClass::initPanel;
    virtual bool initPanel(const engine::Color3B& colour, const engine::Size& size);
    void show() override;
    void hide() override;
    void onButton(PanelButton* button) override;
    bool buildForm() override;
    void submit() override;
    // Hidden with its inputs off under the text-message check.
    virtual void onDataSent();
    void setInputsEnabled(bool enabled) override;

    void onRowButton(PanelButton* button);
    void onChoice(int index, int rowKey);
    void onDateChosen(SelectOrderTime2Panel* picker);
    void onOccupationChosen(int index);
    // Takes the picture at the path into the slot (kFrontTag or kBackTag)
    // unless it is refused; true when taken.
    bool loadPicture(const std::string& path, int slot);
    void HandleIcbcMetalSecondClassData(engine::network::HttpClient* client,
                                        engine::network::HttpResponse* response);

    // The document the form would send now.
    const BusinessOpenUpload& getUpload() const { return m_upload; }
    int getOccupationIndex() const { return m_occupation; }
    int getGenderIndex() const { return m_gender; }
    int getForeverFlag() const { return m_upload.foreverFlag; }
    PanelButton* getRowButton(int key) const;
    DropList* getDropList(int key) const;
    engine::Sprite* getPictureSprite(int slot) const;
    SelectOrderTime2Panel* getDatePicker() const { return m_datePicker; }
    BusinessOpenOccupation* getOccupationList() const { return m_occupationList; }
    RoundedButton* getJumpButton() const { return m_jump; }

protected:
    BusinessOpenSecondClass() = default;
    ~BusinessOpenSecondClass() override;

private:
    struct Picture {
        engine::Node* placeholder = nullptr;
        engine::Sprite* sprite = nullptr;
        PanelButton* button = nullptr;
        std::string path;
    };

    bool buildHeader();
    bool buildSelectRow(const std::string& titleKey, int key);
    bool buildChoiceRow(const std::string& titleKey, int key, const std::vector<std::string>& items);
    bool buildPictureRows();
    bool buildPictureButton(engine::Node* row, int slot, float x, float width);
    void showFieldKey(int key, const std::string& textKey);
    void listen(const std::string& name, const std::function<void(engine::EventCustom*)>& handler);
    Picture& picture(int slot) { return slot == kFrontTag ? m_front : m_back; }

    std::map<int, PanelButton*> m_rowButtons;
    std::map<int, DropList*> m_dropLists;
    SelectOrderTime2Panel* m_datePicker = nullptr;
    BusinessOpenOccupation* m_occupationList = nullptr;
    int m_gender = 0;
    int m_occupation = -1;
    std::string m_endDate;
    RoundedButton* m_jump = nullptr;
    PanelButton* m_submit = nullptr;
    Picture m_front;
    Picture m_back;
    BusinessOpenUpload m_upload;
    std::vector<engine::EventListenerCustom*> m_listeners;
    // Gone with the form: a reply after it changes nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
