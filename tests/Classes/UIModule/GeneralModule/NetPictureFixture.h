#pragma once

// Widget tests whose pictures come over the network: the network client runs
// and the picture cache writes into a folder of the test's own.

#include "WidgetFixture.h"

#include "Classes/NetModule/InternetImageManager.h"
#include "Classes/NetModule/MainThread.h"
#include "Classes/NetModule/NetClient.h"
#include "engine/core/FileUtils.h"
#include "support/TempFolder.h"
#include "support/WritablePathGuard.h"

class NetPictureTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(m_folder.path("writable/"));
        NetClient::init(3);
    }

    void TearDown() override
    {
        NetClient::release();
        WidgetTest::TearDown();
    }

    // Every queued picture has arrived.
    bool waitForDownloads()
    {
        return runFramesUntil([] {
            InternetImageManager* manager = InternetImageManager::getInstance();
            return manager->getQueue().empty() && manager->getCurrent().empty();
        });
    }

    TempFolder m_folder;
    WritablePathGuard m_writablePathGuard;
};
