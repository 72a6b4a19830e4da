#include "engine/window/GLViewImpl.h"

#include "engine/core/Log.h"
#include "engine/window/layer/WindowLayer.h"
#include "os/MessageChannel.h"
#include "os/WindowClasses.h"

#include <cstring>

// The main window's messages from outside its own drawing: copy data that
// other programs of the user send through the main window class's channel,
// and the program's own engine log lines.

namespace engine {

namespace {

// The main view, which receives the program's own log lines as copy data
// with data word 1, like messages from other programs.
GLViewImpl* s_logView = nullptr;

constexpr unsigned long kLogDataWord = 1;

void sendLogLineToMainView(const char* text)
{
    if (s_logView != nullptr && text != nullptr)
        wndDeliverCopyData(s_logView->getWindow(), kLogDataWord, static_cast<unsigned int>(std::strlen(text) + 1), text);
}

}  // namespace

void GLViewImpl::openMessageChannel()
{
    m_channel = std::make_unique<os::MessageChannel>();
    const bool opened = m_channel->open(os::MAIN_WINDOW_CLASS, [this](const os::ChannelMessage& message) {
        if (!m_window)
            return std::int64_t(0);
        if (message.kind == os::ChannelMessage::Kind::Window && message.id == os::BRING_FORWARD_MESSAGE) {
            bringForward();
            return std::int64_t(1);
        }
        if (message.kind != os::ChannelMessage::Kind::CopyData)
            return std::int64_t(0);
        wndDeliverCopyData(m_window, message.id, static_cast<unsigned int>(message.bytes.size()),
                           message.bytes.data());
        return std::int64_t(1);
    });
    if (!opened) {
        log("The main window takes no messages from other programs: its channel cannot be opened");
        m_channel.reset();
    }
}

void GLViewImpl::receiveLogLines(bool receive)
{
    if (receive) {
        s_logView = this;
        setLogWindowHook(sendLogLineToMainView);
    } else if (s_logView == this) {
        setLogWindowHook(nullptr);
        s_logView = nullptr;
    }
}

}  // namespace engine
