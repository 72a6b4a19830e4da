/*
 * Tests choosing a file or folder through the desktop portal, and turning file addresses into
 * local paths. The portal tests start a D-Bus daemon of their own and publish its address in the
 * environment; a FakePortal then claims the portal's name on that bus and serves it from a thread.
 * The helper under test sends its request there and gets the prepared code and address back, after
 * which the test compares the result and, under the portal's lock, what the portal was asked. The
 * bus has to be running before the portal connects, and the portal ready before the helper is
 * called.
 */
#include "os/FileChooser.h"

#include <gtest/gtest.h>

#include <dbus/dbus.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

// POSIX leaves this declaration to the program. The daemon is started with the test's own
// environment.
extern char** environ;

namespace {

// A session bus of the test's own.
class PrivateSessionBus {
public:
    // Starts the daemon and waits for it to report its address. If any step fails the address
    // stays empty, which `running` reports as false.
    PrivateSessionBus()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // The daemon inherits the pipe's write end under the same number and prints its address
        // there.
        const std::string fd = "--print-address=" + std::to_string(fds[1]);
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", fd.c_str(), nullptr};
        if (posix_spawnp(&m_pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = 0;
        // Only the daemon may keep the write end open: should it exit early, the pipe then reports
        // its end and the read gives 0 instead of waiting out the time limit.
        close(fds[1]);
        // Allows up to 20 seconds for the daemon to start.
        pollfd ready{fds[0], POLLIN, 0};
        char text[512] = {};
        if (m_pid > 0 && poll(&ready, 1, 20000) > 0 && read(fds[0], text, sizeof text - 1) > 0) {
            m_address = text;
            // Cuts the line end. If the text were nothing but newlines, npos + 1 would wrap to 0
            // and clear it all.
            m_address.erase(m_address.find_last_not_of("\n") + 1);
            // `chooseWithDesktop` is given no bus address, so the environment has to lead it to
            // this bus.
            setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
        }
        close(fds[0]);
    }
    ~PrivateSessionBus()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Reaps the daemon, so that it is gone and leaves no zombie when the object is.
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool running() const { return !m_address.empty(); }
    const std::string& address() const { return m_address; }

private:
    // 0 while no daemon was started.
    pid_t m_pid = 0;
    std::string m_address;
};

// Plays the desktop portal's file chooser: records what it is asked and
// answers with the code and address it is given.
class FakePortal {
public:
    // Opens a private connection, so the portal is a separate client from any shared connection
    // the helper may use in the same process. `ready` stays false when connecting, registering or
    // claiming the name fails.
    FakePortal(const std::string& address, dbus_uint32_t code, std::string uri)
        : m_code(code), m_uri(std::move(uri))
    {
        DBusError error;
        dbus_error_init(&error);
        m_connection = dbus_connection_open_private(address.c_str(), &error);
        // Without queueing, a name that is already owned is a failure at once instead of a place
        // in line behind its owner.
        if (m_connection == nullptr || !dbus_bus_register(m_connection, &error) ||
            dbus_bus_request_name(m_connection, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                  &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
            dbus_error_free(&error);
            return;
        }
        m_ready = true;
        // Started last, when everything the thread reads is set. From here the thread alone uses
        // the connection until it is joined.
        m_thread = std::thread([this] { serve(); });
    }
    // The thread must have ended before its connection goes. libdbus requires a private connection
    // to be closed before its last reference is dropped.
    ~FakePortal()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_connection) {
            dbus_connection_close(m_connection);
            dbus_connection_unref(m_connection);
        }
    }
    bool ready() const { return m_ready; }

    // Guards the recorded fields below, which the serving thread writes; a test holds it while it
    // reads them.
    std::mutex lock;
    std::string parent, title, currentFolder;
    bool directory = false, modal = false;
    int calls = 0;

private:
    void serve()
    {
        // The 10 ms limit lets the loop notice `m_stop` even when no message comes. The call
        // returns false once the bus has disconnected, which ends the thread too.
        while (!m_stop && dbus_connection_read_write(m_connection, 10)) {
            // A popped message belongs to this loop and is released after use; null means that the
            // queue is empty.
            while (DBusMessage* message = dbus_connection_pop_message(m_connection)) {
                if (dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser", "OpenFile"))
                    answer(message);
                dbus_message_unref(message);
            }
        }
    }

    // Plays both halves of a portal request: records the arguments, replies with the path of a
    // request object, then sends that object's Response signal with the prepared code and address.
    // The arguments are the parent window, the title and a dictionary of options.
    void answer(DBusMessage* call)
    {
        std::string token;
        DBusMessageIter arguments, options;
        dbus_message_iter_init(call, &arguments);
        const char* text = nullptr;
        {
            // Held only while recording, not while the messages are sent.
            std::lock_guard<std::mutex> guard(lock);
            ++calls;
            dbus_message_iter_get_basic(&arguments, &text);
            parent = text;
            dbus_message_iter_next(&arguments);
            dbus_message_iter_get_basic(&arguments, &text);
            title = text;
            dbus_message_iter_next(&arguments);
            // The type is no longer a dictionary entry at the end of the array, so an empty
            // dictionary skips the loop.
            for (dbus_message_iter_recurse(&arguments, &options);
                 dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&options)) {
                DBusMessageIter entry, value;
                dbus_message_iter_recurse(&options, &entry);
                const char* key = nullptr;
                dbus_message_iter_get_basic(&entry, &key);
                dbus_message_iter_next(&entry);
                dbus_message_iter_recurse(&entry, &value);
                // A D-Bus boolean is read as a 32-bit dbus_bool_t, so it goes through `flag` and
                // not straight into a bool.
                dbus_bool_t flag = FALSE;
                if (std::strcmp(key, "handle_token") == 0) {
                    dbus_message_iter_get_basic(&value, &text);
                    // The text points into the message, so it is copied while the message is still
                    // alive.
                    token = text;
                } else if (std::strcmp(key, "directory") == 0) {
                    dbus_message_iter_get_basic(&value, &flag);
                    directory = flag;
                } else if (std::strcmp(key, "modal") == 0) {
                    dbus_message_iter_get_basic(&value, &flag);
                    modal = flag;
                } else if (std::strcmp(key, "current_folder") == 0) {
                    DBusMessageIter bytes;
                    dbus_message_iter_recurse(&value, &bytes);
                    const char* data = nullptr;
                    int length = 0;
                    dbus_message_iter_get_fixed_array(&bytes, &data, &length);
                    // The folder is an array of bytes, not a string. Assigning it by length keeps
                    // a terminating zero byte, which the test expects to find.
                    currentFolder.assign(data, size_t(length));
                }
            }
        }
        // The request path holds the caller's unique name without its colon and with dots as
        // underscores: ":1.5" with token "t" gives ".../request/1_5/t". The caller can thus work
        // out the path before it has the reply.
        std::string sender = dbus_message_get_sender(call) + 1;
        for (char& c : sender)
            if (c == '.')
                c = '_';
        const std::string path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
        const char* pathText = path.c_str();
        DBusMessage* reply = dbus_message_new_method_return(call);
        dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &pathText, DBUS_TYPE_INVALID);
        dbus_connection_send(m_connection, reply, nullptr);
        dbus_message_unref(reply);

        DBusMessage* response = dbus_message_new_signal(pathText, "org.freedesktop.portal.Request", "Response");
        DBusMessageIter out, results, entry, variant, uris;
        dbus_message_iter_init_append(response, &out);
        dbus_message_iter_append_basic(&out, DBUS_TYPE_UINT32, &m_code);
        // Builds the dictionary { "uris": variant of string array }. The address is included even
        // with a code that means cancelled, so the code alone has to decide there.
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "{sv}", &results);
        dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        const char* key = "uris";
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
        dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &uris);
        const char* uri = m_uri.c_str();
        dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uri);
        // Containers are closed in the reverse order of opening, as libdbus requires.
        dbus_message_iter_close_container(&variant, &uris);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&results, &entry);
        dbus_message_iter_close_container(&out, &results);
        dbus_connection_send(m_connection, response, nullptr);
        // Both messages are only queued until now; flushing writes them out without waiting for
        // the next round of `serve`.
        dbus_connection_flush(m_connection);
        dbus_message_unref(response);
    }

    DBusConnection* m_connection = nullptr;
    dbus_uint32_t m_code;
    std::string m_uri;
    bool m_ready = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// One portal answer and the path that `chooseWithDesktop` should make of it; an empty path means
// nothing was chosen.
struct ChoiceCase {
    const char* name;
    os::ChooserKind kind;
    dbus_uint32_t code;
    const char* uri;
    const char* expected;
};
// Found by GoogleTest through the argument's namespace, so a failure shows the case's name instead
// of the raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class DesktopChooser : public testing::TestWithParam<ChoiceCase> {};

TEST_P(DesktopChooser, AsksThePortalAndTakesItsAnswer)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    FakePortal portal(bus.address(), GetParam().code, GetParam().uri);
    ASSERT_TRUE(portal.ready());

    // The window number is expected in the portal's form for X11 parents: "x11:" and the
    // hexadecimal digits without 0x.
    EXPECT_EQ(os::chooseWithDesktop(GetParam().kind, "请选择文件", 0x2a00007), GetParam().expected);
    std::lock_guard<std::mutex> guard(portal.lock);
    EXPECT_EQ(portal.calls, 1);
    EXPECT_EQ(portal.parent, "x11:2a00007");
    EXPECT_EQ(portal.title, "请选择文件");
    EXPECT_TRUE(portal.modal);
    EXPECT_EQ(portal.directory, GetParam().kind == os::ChooserKind::Folder);
    EXPECT_TRUE(portal.currentFolder.empty()) << "no folder asked for, none given";
}

TEST(DesktopChooserStart, OpensAtTheFolderGiven)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    FakePortal portal(bus.address(), 1, "file:///home/u");
    ASSERT_TRUE(portal.ready());
    // The portal answers with code 1, cancelled, and the result is ignored: only the request
    // matters here.
    os::chooseWithDesktop(os::ChooserKind::Folder, "请选择安装目录:", 0, "/home/u/数据/Quorvan");
    std::lock_guard<std::mutex> guard(portal.lock);
    // The folder has to arrive with its terminating zero byte.
    EXPECT_EQ(portal.currentFolder, std::string("/home/u/数据/Quorvan") + '\0');
}

// Covers an escaped space, a three-byte UTF-8 character in escapes, a cancelled dialog that still
// carries an address, and an address that is not a local file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopChooser,
    testing::Values(
        ChoiceCase{"folder", os::ChooserKind::Folder, 0, "file:///home/u/My%20Docs", "/home/u/My Docs"},
        ChoiceCase{"file", os::ChooserKind::File, 0, "file:///home/u/%E6%96%87.csv", "/home/u/文.csv"},
        ChoiceCase{"cancelled", os::ChooserKind::Folder, 1, "file:///home/u", ""},
        ChoiceCase{"notLocal", os::ChooserKind::File, 0, "https://example.invalid/a", ""}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The bus runs, but nobody owns the portal's name on it.
TEST(DesktopChooserWithoutPortal, AnswersEmptyAtOnce)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    EXPECT_EQ(os::chooseWithDesktop(os::ChooserKind::Folder, "t", 0), "");
}

TEST(DesktopChooserWithoutBus, AnswersEmpty)
{
    // No socket exists at this path, so connecting to the bus itself fails.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvan-bus", 1);
    EXPECT_EQ(os::chooseWithDesktop(os::ChooserKind::File, "t", 0), "");
}

TEST(FileAddress, GivesTheLocalPath)
{
    EXPECT_EQ(os::localPathOfFileAddress("file:///"), "/");
    // Escapes are decoded with hex digits of either case, and %2f becomes a real separator:
    // "/a%2fb%41" gives "/a/bA".
    EXPECT_EQ(os::localPathOfFileAddress("file:///a%2fb%41"), "/a/bA");
    // An escape without two hex digits rejects the whole address, as does %00, which would end the
    // path early as a C string. So do a host name and a missing scheme.
    EXPECT_EQ(os::localPathOfFileAddress("file:///x%zz"), "");
    EXPECT_EQ(os::localPathOfFileAddress("file:///x%4"), "");
    EXPECT_EQ(os::localPathOfFileAddress("file:///x%00y"), "");
    EXPECT_EQ(os::localPathOfFileAddress("file://host/x"), "");
    EXPECT_EQ(os::localPathOfFileAddress("/plain/path"), "");
    EXPECT_EQ(os::localPathOfFileAddress(""), "");
}

}  // namespace
