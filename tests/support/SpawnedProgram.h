#pragma once

// Another process of a test: started with its arguments and the test's
// environment, its standard output collected, its end awaited without
// blocking so that the test can serve it meanwhile.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class SpawnedProgram {
public:
    // With errors, the standard error is collected with the output.
    explicit SpawnedProgram(const std::vector<std::string>& args, bool errors = false)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        if (errors)
            posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_output = fds[0];
        fcntl(m_output, F_SETFL, O_NONBLOCK);
    }

    ~SpawnedProgram()
    {
        if (m_pid > 0 && !m_finished) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            close(m_output);
    }

    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Whether the process has ended (its exit code is then known).
    bool finished()
    {
        collect();
        if (!m_finished && m_pid > 0) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_finished = true;
                m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                collect();
            }
        }
        return m_finished;
    }

    // Waits for the end, calling `serve` between looks (bounded: a process
    // that never ends counts as a failure).
    template <typename Serve>
    bool waitServing(Serve serve)
    {
        for (int round = 0; round < 5000 && !finished(); ++round) {
            serve();
            usleep(2000);
        }
        return finished();
    }

    // Waits until the output holds the text (bounded like waitServing);
    // false when the process ends without it.
    bool waitForOutput(const std::string& text)
    {
        for (int round = 0; round < 5000; ++round) {
            const bool ended = finished();
            if (m_text.find(text) != std::string::npos)
                return true;
            if (ended)
                return false;
            usleep(2000);
        }
        return false;
    }

    int exitCode() const { return m_exitCode; }
    const std::string& output() const { return m_text; }

private:
    void collect()
    {
        char buffer[256];
        ssize_t n;
        while (m_output >= 0 && (n = read(m_output, buffer, sizeof buffer)) > 0)
            m_text.append(buffer, static_cast<size_t>(n));
    }

    pid_t m_pid = 0;
    int m_output = -1;
    bool m_finished = false;
    int m_exitCode = -1;
    std::string m_text;
};
