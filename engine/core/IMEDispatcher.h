#pragma once

#include "engine/core/EventKeyboard.h"

#include <cstddef>
#include <vector>

namespace engine {

class IMEDelegate;

// Hands typed text and editing keys to the one attached text receiver.
// Main thread only; it does not own the delegates.
class IMEDispatcher {
public:
    static IMEDispatcher* sharedDispatcher();

    IMEDispatcher(const IMEDispatcher&) = delete;
    IMEDispatcher& operator=(const IMEDispatcher&) = delete;

    // The newest delegate goes to the front; a listed one is not added again.
    void addDelegate(IMEDelegate* delegate);
    // Also clears the attachment when it is this delegate.
    void removeDelegate(IMEDelegate* delegate);

    // Attaches a listed delegate when it and the one attached now agree.
    bool attachDelegateWithIME(IMEDelegate* delegate);
    // Only the attached delegate, and only when it agrees.
    bool detachDelegateWithIME(IMEDelegate* delegate);

    // Dropped when nothing is attached.
    void dispatchInsertText(const char* text, size_t length);
    void dispatchDeleteBackward();
    void dispatchControlKey(EventKeyboard::KeyCode keyCode);

private:
    IMEDispatcher() = default;
    ~IMEDispatcher() = default;

    bool isListed(IMEDelegate* delegate) const;

    std::vector<IMEDelegate*> m_delegates;
    IMEDelegate* m_attached = nullptr;
};

}  // namespace engine
