#pragma once

#include "engine/core/EventKeyboard.h"
#include "engine/core/Rect.h"

#include <cstddef>
#include <string>

namespace engine {

// Where the on-screen keyboard is and how long it takes to move.
struct IMEKeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0;
};

// A receiver of typed text. Every delegate is listed with the input-method
// dispatcher from construction to destruction; at most one is attached and
// gets the text. A receiver says yes to canAttachWithIME and
// canDetachWithIME; with the answers of this base it is never attached.
class IMEDelegate {
public:
    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;
    virtual ~IMEDelegate();

    // Ask the dispatcher to make this delegate the receiver, or to stop.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}

    // UTF-8 bytes of typed text.
    virtual void insertText(const char* /*text*/, size_t /*length*/) {}
    virtual void deleteBackward() {}
    virtual void controlKey(EventKeyboard::KeyCode /*keyCode*/) {}
    virtual const std::string& getContentText();

    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardDidShow(IMEKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardDidHide(IMEKeyboardNotificationInfo& /*info*/) {}

protected:
    IMEDelegate();
};

}  // namespace engine
