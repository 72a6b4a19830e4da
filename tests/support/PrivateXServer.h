#pragma once

// An X server of a test's own (Xvfb), for tests that change what every client
// of a server shares: the clipboard, the keyboard map, the window manager,
// the work area. It points DISPLAY at itself for the test's process while it
// lives.

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
        args.insert(args.end(), options.begin(), options.end());
        spawn(args, server_);
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {};
        if (poll(&ready, 1, 20000) > 0 && read(fds[0], number, sizeof number - 1) > 0)
            display_ = ":" + std::to_string(std::atoi(number));
        close(fds[0]);
        if (!display_.empty())
            setForNow("DISPLAY", display_);
    }

    ~PrivateXServer()
    {
        stop(windowManager_);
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
        bool ready = false;
        for (int i = 0; i < 400 && !ready; ++i) {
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

    static void stop(pid_t pid)
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    pid_t server_ = 0;
    pid_t windowManager_ = 0;
    std::string display_;
    std::string home_;
    // The variables set, with what they held before (none: unset), in order.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
