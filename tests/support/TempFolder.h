#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes. Paths end in "/".
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvan-test-XXXXXX").string();
        if (!mkdtemp(&pattern[0]))
            abort();
        m_path = pattern + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name = std::string()) const { return m_path + name; }

    // Writes a file below the folder, making its parents.
    std::string write(const std::string& name, const std::string& content) const
    {
        std::filesystem::path file = m_path + name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

private:
    std::string m_path;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the user's folders (home, data, configuration, run time) at a
// temporary folder for the whole test program, so that no test touches the
// user's real files.
class TempHome : public testing::Environment {
public:
    void SetUp() override
    {
        m_home = std::make_unique<TempFolder>();
        setenv("HOME", m_home->path().c_str(), 1);
        setenv("XDG_DATA_HOME", m_home->path("data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_home->path("config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_home->path("run").c_str(), 1);
    }
    void TearDown() override { m_home.reset(); }

private:
    std::unique_ptr<TempFolder> m_home;
};

inline testing::Environment* const kTempHome = testing::AddGlobalTestEnvironment(new TempHome);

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
