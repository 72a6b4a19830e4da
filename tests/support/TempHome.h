#pragma once

#include "support/TempFolder.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// Sets an environment variable (or unsets it for null) until the object goes.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = getenv(name))
            m_old = std::make_unique<std::string>(old);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::unique_ptr<std::string> m_old;
};

// Points the user's folders (home, data, configuration, run time) at a
// temporary folder for the whole test program that includes this header, so
// that no test touches the user's real files.
class TempHome : public testing::Environment {
public:
    void SetUp() override
    {
        m_home = std::make_unique<TempFolder>();
        pointUserFoldersAt(m_home->path());
    }
    void TearDown() override { m_home.reset(); }

private:
    std::unique_ptr<TempFolder> m_home;
};

inline testing::Environment* const kTempHome = testing::AddGlobalTestEnvironment(new TempHome);
