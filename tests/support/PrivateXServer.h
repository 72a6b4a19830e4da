#pragma once

// An X server of a test's own (Xvfb), for tests that change what every client
// of a server shares: the clipboard, the keyboard map, the window manager,
// the work area. It points DISPLAY at itself for the test's process while it
// lives.
//
// A server that goes away under the test is reported as such: a request on a
// lost connection ends the process with a line naming the server, what became
// of its process and the running case, and a server found ended when the
// test is over fails the case.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>


class PrivateXServer {
public:
    // `options` go to the server as they stand ("-dpi", "150", say).
    explicit PrivateXServer(const std::string& screen = "1280x800x24", const std::vector<std::string>& options = {})
    {
        // The kernel's kill at the parent's end (below) follows the thread
        // that started the server: one started on a thread that ends would
        // go with that thread, under the test.
        if (gettid() != getpid()) {
            ADD_FAILURE() << "a test's X server is started on the main thread";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        // No reset when the last client leaves: a reset closes the server's
        // connections, and a client connecting meanwhile (the program the
        // test starts, say) is refused.
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd,    "-screen", "0",
                                         screen, "-nolisten",  "tcp", "-noreset"};
        args.insert(args.end(), options.begin(), options.end());
        spawn(args, server_);
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {};
        if (poll(&ready, 1, 20000) > 0 && read(fds[0], number, sizeof number - 1) > 0)
            display_ = ":" + std::to_string(std::atoi(number));
        close(fds[0]);
        if (display_.empty())
            return;
        setForNow("DISPLAY", display_);
        previous_ = current();
        current() = this;
        previousLostHandler_ = XSetIOErrorHandler(lost);
    }

    ~PrivateXServer()
    {
        if (running() && current() == this) {
            XSetIOErrorHandler(previousLostHandler_);
            current() = previous_;
        }
        stop(windowManager_);
        const std::string ended = endedServer();
        if (!ended.empty())
            ADD_FAILURE() << "the test's X server " << display_ << " " << ended << " before the test was over";
        stop(server_);
        if (!home_.empty())
            std::filesystem::remove_all(home_);
        // The next case of the program finds the environment it had.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            const auto& [name, value] = *it;
            if (value.has_value())
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    bool running() const { return !display_.empty(); }
    // The server's process; 0 once it ended.
    pid_t process() const { return server_; }
    // The server's display name (":5", say).
    const std::string& display() const { return display_; }

    // Starts a light window manager and waits until it manages the screen.
    bool startWindowManager()
    {
        char folder[] = "/tmp/quorvan-wm-XXXXXX";
        if (!mkdtemp(folder))
            return false;
        home_ = folder;
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "HOME"})
            setForNow(name, home_);
        spawn({"openbox"}, windowManager_);
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const Atom owner = XInternAtom(display, "WM_S0", False);
        const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
        // A loaded machine starts the manager late: 30 s of real time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool ready = false;
        while (!ready && std::chrono::steady_clock::now() < end) {
            Atom type;
            int format;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 1, False, AnyPropertyType,
                               &type, &format, &count, &after, &data);
            if (data)
                XFree(data);
            ready = XGetSelectionOwner(display, owner) != None && count > 0;
            if (!ready)
                usleep(25000);
        }
        XCloseDisplay(display);
        return ready;
    }

private:
    // The program ends with the test process however that ends (a crash,
    // an abort, a time-out's kill): the kernel sends it SIGKILL when its
    // parent goes, so no server outlives its test.
    static void spawn(const std::vector<std::string>& args, pid_t& pid)
    {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        if (pid < 0)
            pid = 0;
    }

    // Sets the variable while the server lives.
    void setForNow(const std::string& name, const std::string& value)
    {
        const char* before = std::getenv(name.c_str());
        saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    static void stop(pid_t& pid)
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }

    // How the server process ended ("was killed by signal 9", say); empty
    // while it runs. An ended server is collected and not stopped again.
    std::string endedServer()
    {
        int status = 0;
        if (server_ <= 0 || waitpid(server_, &status, WNOHANG) != server_)
            return std::string();
        server_ = 0;
        if (WIFSIGNALED(status))
            return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
                   ")";
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    }

    // The innermost server alive in the process.
    static PrivateXServer*& current()
    {
        static PrivateXServer* server = nullptr;
        return server;
    }

    // Xlib's end for a connection whose server went away, said plainly: the
    // process ends at once, without running its exit handlers (threads of
    // the test still run and would meet objects already gone).
    static int lost(Display* display)
    {
        std::string what = std::string("the X server ") + DisplayString(display) + " went away";
        if (PrivateXServer* server = current(); server && server->display_ == DisplayString(display)) {
            const std::string ended = server->endedServer();
            what = "the test's X server " + server->display_ + " " +
                   (ended.empty() ? "closed the test's connection while its process still runs" : ended);
        }
        if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info())
            what += std::string(" in ") + test->test_suite_name() + "." + test->name();
        std::fprintf(stderr, "%s\n", what.c_str());
        std::fflush(stderr);
        _exit(1);
    }

    pid_t server_ = 0;
    pid_t windowManager_ = 0;
    std::string display_;
    std::string home_;
    PrivateXServer* previous_ = nullptr;
    XIOErrorHandler previousLostHandler_ = nullptr;
    // The variables set, with what they held before (none: unset), in order.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
