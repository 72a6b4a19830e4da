#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine
class LangLabelTTF;
class MyScrollView;
class PackageInstaller;
class PanelButton;

// The self-updater that the connecting stage offers for a newer build: the
// release notes, "update" and "skip" (or "exit" when the update is forced),
// then the download of "update.zip" with its progress, the floater closed,
// the package's files put over the program folder one entry per frame, and
// the program started again. A failed transfer is tried again, ever later;
// a package that cannot be installed keeps the running version. Main thread
// only.
class UpdatePanel : public PopuPanelBase {
public:
    static constexpr const char* kDownloadTag = "updatefile";
    static constexpr const char* kPackageName = "update.zip";
    static constexpr int kUpdateTag = 1;
    static constexpr int kSkipTag = 2;
    static constexpr float kFirstRetry = 3;
    static constexpr float kLongestRetry = 60;
    static constexpr float kRestartDelay = 1.5f;

    // Autoreleased; null when it cannot be made.
    static UpdatePanel* create(const engine::Color3B& colour, const std::vector<std::string>& notes,
                               const std::string& packageUrl, int fileSize, bool forced);
    // Offers the updater to the connecting stage.
    static void install();
    // Where the package's files go; empty (the default): the program's
    // folder.
    static void setProgramFolder(const std::string& folder) { s_programFolder = folder; }

    void buttonCallback(engine::Node* button);
    void startDownload();
    void requestDownload();
    void onDownloadProgress(float elapsed);
    // The bar at the fraction, limited to 0 to 1.
    void setProgress(float fraction);
    void downloadCallback(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void downLoadFinished(const std::string& path);
    // One package entry per frame; the last step puts the files in place.
    void unzipFileOneByOne(float elapsed);
    void restartProgram();

    bool isForced() const { return m_forced; }
    int getEntryCount() const { return m_entryCount; }
    int getEntryIndex() const { return m_entryIndex; }
    float getProgress() const { return m_progress; }
    // Seconds before the next try of a failed transfer.
    float getRetryDelay() const { return m_retryDelay; }
    PanelButton* getUpdateButton() const { return m_updateButton; }
    PanelButton* getSkipButton() const { return m_skipButton; }
    MyScrollView* getNotesList() const { return m_notesList; }
    engine::Sprite* getProgressBar() const { return m_progressBar; }
    LangLabelTTF* getTitle() const { return m_titleLabel; }

protected:
    UpdatePanel();
    ~UpdatePanel() override;
    using PopuPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const std::vector<std::string>& notes,
                      const std::string& packageUrl, int fileSize, bool forced);

private:
    bool addNotes(const std::vector<std::string>& notes, const engine::Vec2& centre);
    PanelButton* addButton(int tag, const std::string& key, const engine::Vec2& at, const engine::Color3B& colour);
    void retryLater(const std::string& key);
    // The package could not be installed: the running version stays.
    void installFailed();
    // Hidden and gone from its parent.
    void leave();
    static std::string packagePath();

    static inline std::string s_programFolder;

    PanelButton* m_updateButton = nullptr;
    PanelButton* m_skipButton = nullptr;
    MyScrollView* m_notesList = nullptr;
    engine::Sprite* m_progressBar = nullptr;
    std::string m_packageUrl;
    int m_fileSize = 0;
    float m_barWidth = 0;
    bool m_forced = false;
    int m_entryCount = 0;
    int m_entryIndex = 0;
    engine::Sprite* m_baseLine = nullptr;
    LangLabelTTF* m_titleLabel = nullptr;
    engine::network::HttpClient* m_downloadClient = nullptr;
    float m_progress = 0;
    float m_retryDelay = kFirstRetry;
    bool m_entryFailed = false;
    std::unique_ptr<PackageInstaller> m_installer;
};
