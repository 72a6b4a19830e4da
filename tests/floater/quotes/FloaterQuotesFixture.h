#pragma once

#include "Classes/Common/RandomSource.h"
#include "Classes/DataBase/ConfigPairs.h"
#include "floater/data/CHandleMsg.h"
#include "floater/data/NewsManager.h"
#include "floater/data/QuorvanData.h"
#include "floater/data/QuotesDelegate.h"
#include "floater/data/QuotesManager.h"
#include "floater/data/SkinBase.h"
#include "floater/net/HttpRequest.h"
#include "floater/net/HttpResponse.h"
#include "netcore/MsgPacket.h"
#include "os/Folders.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// What the quote model told its delegate, one line per call.
class RecordingDelegate : public QuotesDelegate {
public:
    void onQuoteAdded(const std::string& key) override { calls.push_back("added " + key); }
    void onQuoteChanged(const std::string& key) override { calls.push_back("changed " + key); }
    std::vector<std::string> calls;
};

// Starts every case with fresh single instances, the settings at their start
// values, no symbol files, an empty configuration and the random source's own
// generator, and leaves them so.
class FloaterQuotesTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        floater::CHandleMsg::destroyInstance();
        NewsManager::destroyInstance();
        QuotesManager::destroyInstance();
        QuorvanData* data = QuorvanData::getInstance();
        data->setLanguage(1);
        data->setInverseColor(false);
        data->setNewsPopupEnabled(true);
        applySkinToAll(0);
        RandomSource::setChooser(nullptr);
        loadConfigPairs({});
        std::filesystem::remove(sourcePath("favorite.json"));
        std::filesystem::remove(sourcePath("chart_window.json"));
    }

    // The symbol files lie in the main program's writable folder.
    static std::string sourcePath(const std::string& name)
    {
        bool ready = false;
        return os::writableFolder(&ready) + name;
    }
    static void writeSource(const std::string& name, const std::string& text)
    {
        std::ofstream(sourcePath(name), std::ios::binary) << text;
    }

    // Handles the link's messages until the condition holds; false after 10 s.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            floater::CHandleMsg::getInstance()->processMessages();
            NewsManager::getInstance()->pumpHttpResponses();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Queues the message as the link would have received it.
    static void queueReceived(const MsgPacket& message)
    {
        PacketMgrBase<MsgPacket>* queue = floater::CHandleMsg::getInstance()->getPacketMgr();
        MsgPacket* received = queue->getFreePacket();
        ASSERT_TRUE(received->parseCmd16(message.data(), message.length()));
        queue->pushRecvPacket(received);
    }

    static MsgPacket shortQuote(const std::string& code, int32_t value, int64_t price, int64_t reference)
    {
        MsgPacket message;
        message.resetCmd16(floater::CHandleMsg::CMD_SHORT_QUOTE_PUSH);
        message.writeString(code);
        message.writeInt32(value);
        message.writeInt64(price);
        message.writeInt64(reference);
        return message;
    }

    // Hands the list reply to the discovery as a delivered response would.
    static void replyServerList(bool succeeded, const std::string& body)
    {
        auto* request = new network::HttpRequest();
        auto* response = new network::HttpResponse(request);
        request->release();
        response->setSucceed(succeeded);
        response->getResponseData().assign(body.begin(), body.end());
        NewsManager::getInstance()->onQuoteServersReply(nullptr, response);
        response->release();
    }
};
