/*
 * Shows the desktop's file or folder dialog through the portal on the D-Bus session bus and
 * returns the chosen local path. chooseWithDesktop opens a private connection, subscribes to the
 * answer signal, and only then sends the request; the method's reply carries just a handle, while
 * the choice arrives later in a Response signal. That signal is reduced to its first address,
 * which is decoded into a path. An empty string stands for every outcome without a path, be it a
 * cancelled dialog, a missing bus or an unusable address.
 */
#include "os/FileChooser.h"

#include <dbus/dbus.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace os {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
// Limits only the wait for the portal's reply with the handle, not the time the user takes.
constexpr int kCallTimeoutMs = 5000;

struct ConnectionCloser {
    void operator()(DBusConnection* connection) const
    {
        // A private connection has to be closed explicitly before its last reference goes; libdbus
        // does not close it on unref.
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// Appends one key and variant pair to an a{sv} dictionary. As libdbus expects for basic types,
// value points to the value: for a string that is the address of the char pointer, not the text
// itself.
void appendOption(DBusMessageIter* options, const char* key, int type, const void* value)
{
    // A basic type's signature is its type code as a one-character string.
    const char signature[2] = {char(type), '\0'};
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    dbus_message_iter_append_basic(&variant, type, value);
    // Containers close in the reverse order of opening, the inner one before the one that holds
    // it.
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(options, &entry);
}

// A path as the portal takes it: its bytes with a closing NUL.
void appendPathOption(DBusMessageIter* options, const char* key, const std::string& path)
{
    DBusMessageIter entry, variant, bytes;
    dbus_message_iter_open_container(options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "ay", &variant);
    dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "y", &bytes);
    const char* data = path.c_str();
    // The extra byte is the closing NUL, so "/tmp" is sent as five bytes. The call takes the
    // address of the data pointer.
    dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &data, int(path.size() + 1));
    dbus_message_iter_close_container(&variant, &bytes);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(options, &entry);
}

// The session bus that the environment names now. libdbus reads the
// variable once per process and keeps that bus for the shared connections,
// so a bus started after the first look (a new session, a test's own bus)
// would never be reached through them.
Connection openSessionBus(DBusError* error)
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0')
        return Connection(dbus_bus_get_private(DBUS_BUS_SESSION, error));
    Connection connection(dbus_connection_open_private(address, error));
    // A connection opened by address is not yet known to the bus. Registering gives it the unique
    // name that requestPath reads; dbus_bus_get_private above does this by itself.
    if (connection && !dbus_bus_register(connection.get(), error))
        connection.reset();
    return connection;
}

// The path the portal will give the request made with the token: known before
// the call, so that its answer cannot be missed.
std::string requestPath(DBusConnection* connection, const std::string& token)
{
    // The sender part is the unique name without its colon and with dots replaced: ":1.42" and the
    // token "quorvan1" give a path ending in "/request/1_42/quorvan1".
    std::string sender = dbus_bus_get_unique_name(connection);
    if (!sender.empty() && sender[0] == ':')
        sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.')
            c = '_';
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

// The first address of the answer's "uris"; empty when it has none.
std::string firstAddress(DBusMessage* response)
{
    DBusMessageIter arguments;
    // The answer consists of a number and a dictionary of results; each type is checked before
    // reading, since libdbus does not convert.
    if (!dbus_message_iter_init(response, &arguments) || dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_UINT32)
        return std::string();
    dbus_uint32_t code = 1;
    dbus_message_iter_get_basic(&arguments, &code);
    // Code 0 means that the user confirmed; any other value yields no address.
    if (code != 0 || !dbus_message_iter_next(&arguments) || dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_ARRAY)
        return std::string();
    DBusMessageIter results;
    for (dbus_message_iter_recurse(&arguments, &results); dbus_message_iter_get_arg_type(&results) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&results)) {
        DBusMessageIter entry, variant, uris;
        dbus_message_iter_recurse(&results, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING)
            continue;
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        if (std::string(key) != "uris" || !dbus_message_iter_next(&entry) ||
            dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT)
            continue;
        dbus_message_iter_recurse(&entry, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY)
            continue;
        dbus_message_iter_recurse(&variant, &uris);
        // An empty list has no string to read here, so it counts as having no address.
        if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING)
            continue;
        const char* address = nullptr;
        dbus_message_iter_get_basic(&uris, &address);
        // The pointer refers to memory of the message; the conversion to std::string copies the
        // text before the message is released.
        return address;
    }
    return std::string();
}

// The digit's value, or -1 for a character that is not hexadecimal.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string localPathOfFileAddress(const std::string& address)
{
    const std::string scheme = "file://";
    if (address.compare(0, scheme.size(), scheme) != 0 || address.size() == scheme.size() ||
        address[scheme.size()] != '/')
        return std::string();
    std::string path;
    for (size_t i = scheme.size(); i < address.size(); ++i) {
        if (address[i] != '%') {
            path += address[i];
            continue;
        }
        // Both digits must lie within the address: a "%4" at the very end gives -1 and the whole
        // address is refused rather than partly decoded.
        const int high = i + 2 < address.size() ? hexValue(address[i + 1]) : -1;
        const int low = i + 2 < address.size() ? hexValue(address[i + 2]) : -1;
        // "%00" is refused as well, because a NUL inside the path would cut it short for C
        // functions.
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return std::string();
        // "%41" gives 4 * 16 + 1 = 65, the letter A. Values above 127 are kept as single bytes, so
        // UTF-8 names come through unchanged.
        path += char(high * 16 + low);
        i += 2;
    }
    return path;
}

// Blocks the calling thread until the user answers or the bus goes away.
std::string chooseWithDesktop(ChooserKind kind, const std::string& title, NativeWindow owner,
                              const std::string& startFolder)
{
    DBusError error;
    dbus_error_init(&error);
    Connection connection = openSessionBus(&error);
    if (!connection) {
        dbus_error_free(&error);
        return std::string();
    }
    // libdbus by default ends the process when a bus connection is lost; here the loss must only
    // end the wait below.
    dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);

    // Shared by all calls and atomic, so that calls from several threads get different tokens.
    static std::atomic<unsigned> requests{0};
    const std::string token = "quorvan" + std::to_string(++requests);
    const std::string expectedPath = requestPath(connection.get(), token);
    const std::string rule = std::string("type='signal',interface='") + kRequest + "',member='Response',path='" +
                             expectedPath + "'";
    // Passing an error makes this call wait for the bus to confirm the rule, so the subscription
    // is in place before the dialog can answer.
    dbus_bus_add_match(connection.get(), rule.c_str(), &error);
    if (dbus_error_is_set(&error)) {
        dbus_error_free(&error);
        return std::string();
    }

    Message call(dbus_message_new_method_call(kPortal, kPortalPath, kChooser, "OpenFile"));
    if (!call)
        return std::string();
    // The text stays empty when there is no owner window; otherwise it holds the window's number
    // in hexadecimal, so 255 gives "x11:ff".
    char parent[32] = "";
    if (owner != 0)
        std::snprintf(parent, sizeof parent, "x11:%lx", owner);
    const char* parentText = parent;
    const char* titleText = title.c_str();
    const char* tokenText = token.c_str();
    // D-Bus booleans are read as dbus_bool_t, which is wider than a C++ bool, so a bool's address
    // would not do here.
    const dbus_bool_t yes = TRUE;
    const dbus_bool_t directory = kind == ChooserKind::Folder;
    DBusMessageIter arguments, options;
    dbus_message_iter_init_append(call.get(), &arguments);
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &parentText);
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &titleText);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &options);
    // The portal builds the request's path from this token, which is what makes expectedPath
    // predictable.
    appendOption(&options, "handle_token", DBUS_TYPE_STRING, &tokenText);
    appendOption(&options, "modal", DBUS_TYPE_BOOLEAN, &yes);
    appendOption(&options, "directory", DBUS_TYPE_BOOLEAN, &directory);
    if (!startFolder.empty())
        appendPathOption(&options, "current_folder", startFolder);
    dbus_message_iter_close_container(&arguments, &options);

    Message reply(dbus_connection_send_with_reply_and_block(connection.get(), call.get(), kCallTimeoutMs, &error));
    if (!reply) {
        dbus_error_free(&error);
        return std::string();
    }
    const char* handle = nullptr;
    if (!dbus_message_get_args(reply.get(), &error, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID)) {
        dbus_error_free(&error);
        return std::string();
    }
    const std::string requestHandle = handle;
    // Portals older than the request tokens answer on a path of their own.
    if (requestHandle != expectedPath) {
        const std::string handleRule = std::string("type='signal',interface='") + kRequest +
                                       "',member='Response',path='" + requestHandle + "'";
        // Without an error argument the rule is sent without waiting for a confirmation.
        dbus_bus_add_match(connection.get(), handleRule.c_str(), nullptr);
    }

    // The user answers in their own time; the wait ends with the answer or
    // when the bus goes away.
    while (dbus_connection_read_write(connection.get(), 100)) {
        // Empties the whole queue on each pass, including signals that arrived while the method
        // call was still blocking.
        while (DBusMessage* raw = dbus_connection_pop_message(connection.get())) {
            // Popping hands over ownership, so the wrapper releases each message, including those
            // that do not match.
            Message message(raw);
            if (dbus_message_is_signal(raw, kRequest, "Response") && dbus_message_get_path(raw) != nullptr &&
                (requestHandle == dbus_message_get_path(raw) || expectedPath == dbus_message_get_path(raw)))
                return localPathOfFileAddress(firstAddress(raw));
        }
    }
    // Reached only when the connection was lost before an answer came.
    return std::string();
}

}  // namespace os
