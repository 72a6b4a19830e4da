#pragma once

#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"

#include <string>

// For a fixture that points the writable folder at a folder of its own: as
// a member it takes the folder in force when the case starts and puts it
// back when the case ends, and drops the settings store, so that the next
// case's store is made in the folder then in force. Left pointing at a
// removed folder, the store of a later case could not be written and none
// would be made.
class WritablePathGuard {
public:
    WritablePathGuard() : m_before(engine::FileUtils::getInstance()->getWritablePath()) {}
    ~WritablePathGuard()
    {
        engine::FileUtils::getInstance()->setWritablePath(m_before);
        engine::UserDefault::destroyInstance();
    }
    WritablePathGuard(const WritablePathGuard&) = delete;
    WritablePathGuard& operator=(const WritablePathGuard&) = delete;

private:
    std::string m_before;
};
