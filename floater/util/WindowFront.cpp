/*
 * Posts one message addressed by window class; the outcome of the post is not looked at.
 */
#include "floater/util/WindowFront.h"

#include "os/MessageChannel.h"
#include "os/WindowClasses.h"

bool bringWindowToFront(const std::string& windowClass)
{
    os::ChannelMessage message;
    message.kind = os::ChannelMessage::Kind::Window;
    message.id = os::BRING_FORWARD_MESSAGE;
    os::MessageChannel::post(windowClass, message);
    return true;
}
