#pragma once

#include "engine/core/Color3B.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Size;
class Vec2;
} // namespace engine
class FrameLabel;

// The toast box: short texts in a frame near the bottom of the main window
// that grow in, stay for some seconds and fade out, for results that need no
// answer; a toast may carry a link. Event messages of a live broadcast are
// shown as a link to the broadcast page. The box also opens the simple
// confirmation dialog. A new toast does not take an earlier one away; the
// box remembers the newest. One per process, made on first use. Main thread
// only.
class MessageBoxExW {
public:
    static constexpr int kZOrder = 9999;

    static MessageBoxExW* getInstance();

    // The text of the language key, or the key itself when the table has
    // none, as a framed toast.
    void showMessage(const std::string& key, const engine::Color3B& colour, float seconds);
    // The text in the colour (skin colour 5 for white or black) for the
    // seconds. The toast, or null without a running scene.
    FrameLabel* showFramedMessage(const std::string& text, const engine::Color3B& colour, float seconds);
    // The same toast with the link of the language key at its right end; a
    // click on the link runs the callback.
    FrameLabel* showMessageWithButton(const std::string& text, const engine::Color3B& colour,
                                      const std::string& buttonKey, const engine::Color3B& buttonColour,
                                      const std::function<void()>& callback, float seconds);
    // A one-button ("ok") dialog of the message key, 300 x 220 points of the
    // interface scale, centred over everything; it goes once answered.
    void showConfirm(const std::string& messageKey);
    // A broadcast's event message (EventMessage): when it is live and
    // titled, a toast whose click opens the live page.
    void showEventMessage(const std::string& json, float seconds);
    // The newest toast goes at once.
    void closeMessage();
    // The newest toast moves to the middle of the window, a quarter up.
    void onWindowResized();

    FrameLabel* getCurrentToast() const { return m_current; }

private:
    MessageBoxExW() = default;

    // The toast frame of the text, its size following the text (wrapped at
    // the maximum width when one is given), added to the scene at the point
    // at half size and remembered; null without a running scene.
    FrameLabel* addToast(const std::string& text, const engine::Color3B& colour, const engine::Size& frameSize,
                         float maxWidth, const engine::Vec2& place);
    // Grows in, stays, fades out and ends.
    void runToast(FrameLabel* toast, float seconds);
    // The box forgets its newest toast (whichever it is); this one goes at
    // the next frame.
    void endToast(engine::Node* toast);
    // The newest toast, kept alive while the box remembers it.
    void remember(FrameLabel* toast);
    void openLivePage(engine::Node* toast);

    FrameLabel* m_current = nullptr;
};
