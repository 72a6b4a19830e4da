#pragma once

#include "engine/core/DebugStringSink.h"
#include "engine/core/Ref.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The engine's developer console: a table of named commands with help texts,
// sub-commands and handlers that answer on a socket. The program opens no
// console connection, so the table is never reached; what is live is the
// queue of debug strings, which keeps engine log lines while forwarding is on
// (it starts off).
class Console : public Ref, public DebugStringSink {
public:
    struct CommandEntry {
        std::string name;
        std::string help;
        // Called with the client's socket and the rest of the command line.
        std::function<void(int socket, const std::string& args)> callback;
        std::map<std::string, CommandEntry> subCommands;
    };

    // Shown before every command line.
    static const char* const kPrompt;

    Console();
    ~Console() override;

    // Copies the entry into the table, replacing one of the same name.
    void addCommand(const CommandEntry& entry);
    static void addSubCommand(CommandEntry& entry, const CommandEntry& subCommand);
    // For the table entry of that name, if there is one.
    void addSubCommand(const std::string& name, const CommandEntry& subCommand);
    const std::map<std::string, CommandEntry>& getCommands() const { return m_commands; }

    // Any thread: keeps a copy of the text when forwarding is on.
    void queueDebugString(const char* text) override;
    bool isForwardingDebugStrings() const { return m_forwarding; }
    std::vector<std::string> getDebugStrings();

    // Sends in pieces of at most 512 bytes; the sum of what each send
    // returned. A buffer holding just the prompt is refused (nothing is sent
    // and the refusal goes to the standard error).
    static long sendChunked(int socket, const void* data, size_t length);
    // printf-style; the answer is cut to 16,385 characters.
    static long sendFormatted(int socket, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void sendPrompt(int socket);
    // The title, then every entry with a help text, in name order.
    static void sendHelp(int socket, const std::map<std::string, CommandEntry>& commands, const char* title);
    // Reads up to `max` bytes up to and including a newline, which is stored
    // but not counted; sets `more` when `max` bytes came without one. The
    // count, 0 when the other end closed, -1 on failure.
    static int readLine(int socket, char* buffer, int max, bool& more);

    // The pieces between separators, empty ones included.
    static std::vector<std::string> splitArgs(const std::string& text, char separator);
    // True when the whole text, without leading blanks, reads as one float.
    static bool isFloatText(const std::string& text);

private:
    void addCommands();
    void closeClient(int socket);
    // The simulated gestures of the "touch" command on the main view.
    void tap(int socket, const std::string& args);
    void swipe(int socket, const std::string& args);
    intptr_t drawTouchId();

    std::vector<int> m_clients;
    std::vector<int> m_readSet;
    std::map<std::string, CommandEntry> m_commands;
    std::atomic<bool> m_forwarding{false};
    std::mutex m_debugStringsMutex;
    std::vector<std::string> m_debugStrings;
    // The simulated touch's identifier, drawn anew for each gesture.
    std::atomic<intptr_t> m_touchId{0};
};

}  // namespace engine
