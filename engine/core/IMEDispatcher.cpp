/*
 * Keeps the list of text delegates and a pointer to the attached one, which receives the
 * dispatched text and keys. A delegate has to be listed before it can attach, and removing it
 * clears the pointer too, so input does not reach a removed delegate.
 */
#include "engine/core/IMEDispatcher.h"

#include "engine/core/IMEDelegate.h"

#include <algorithm>

namespace engine {

IMEDispatcher* IMEDispatcher::sharedDispatcher()
{
    static IMEDispatcher instance;
    return &instance;
}

bool IMEDispatcher::isListed(IMEDelegate* delegate) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate)
{
    if (!delegate || isListed(delegate))
        return;
    m_delegates.insert(m_delegates.begin(), delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate)
{
    auto listed = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (!delegate || listed == m_delegates.end())
        return;
    // The attachment is dropped without asking canDetachWithIME or calling didDetachWithIME.
    if (m_attached == delegate)
        m_attached = nullptr;
    m_delegates.erase(listed);
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate)
{
    if (!delegate || !isListed(delegate))
        return false;
    if (m_attached) {
        if (m_attached == delegate)
            return true;
        // Both sides are asked before anything changes, so a refusal leaves the old delegate
        // attached.
        if (!m_attached->canDetachWithIME() || !delegate->canAttachWithIME())
            return false;
        IMEDelegate* old = m_attached;
        // Nothing is attached while the old delegate is told, so input dispatched from inside that
        // callback is dropped.
        m_attached = nullptr;
        old->didDetachWithIME();
        m_attached = delegate;
        delegate->didAttachWithIME();
        return true;
    }
    if (!delegate->canAttachWithIME())
        return false;
    m_attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate)
{
    if (!delegate || delegate != m_attached || !delegate->canDetachWithIME())
        return false;
    // Cleared before the callback, which therefore already sees the detached state.
    m_attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length)
{
    if (m_attached && text && length > 0)
        m_attached->insertText(text, length);
}

void IMEDispatcher::dispatchDeleteBackward()
{
    if (m_attached)
        m_attached->deleteBackward();
}

void IMEDispatcher::dispatchControlKey(EventKeyboard::KeyCode keyCode)
{
    if (m_attached)
        m_attached->controlKey(keyCode);
}

}  // namespace engine
