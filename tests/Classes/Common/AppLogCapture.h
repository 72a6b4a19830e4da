/*
 * Redirects the application's logger into a temporary folder and lets a test search what was
 * logged. The constructor starts the log and the destructor stops its writer; in between, text()
 * and count() read the files afresh on each call.
 */
#pragma once

#include "Classes/DebugModule/ILogManager.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <string>

// The application's logger writing into a temporary folder while the object
// lives, for tests of what code logs.
class AppLogCapture {
public:
    AppLogCapture()
    {
        applog::ILogManager* manager = applog::getLogManager();
        manager->initMainLogger(m_folder.path("log").c_str(), applog::LOG_LEVEL_DEBUG);
        manager->setAllOutputs(false, false);
    }
    // Runs before m_folder is destroyed, so the writer stops while the folder object still exists.
    ~AppLogCapture() { applog::getLogManager()->stopWriter(); }
    AppLogCapture(const AppLogCapture&) = delete;
    AppLogCapture& operator=(const AppLogCapture&) = delete;

    // Everything written so far.
    std::string text() const
    {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.path("log")))
            all += readWholeFile(entry.path().string());
        return all;
    }

    // Counts matches that do not overlap. The part must not be empty, or the search would never
    // advance.
    size_t count(const std::string& part) const
    {
        const std::string all = text();
        size_t found = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size()))
            ++found;
        return found;
    }

private:
    TempFolder m_folder;
};
