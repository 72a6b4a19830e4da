/*
 * Builds a table of named text commands that report on or change the running engine and answer
 * over a client's socket. The constructor fills the table; an entry carries its help text, a
 * handler and possibly sub-commands of the same kind. Some handlers answer at once on the calling
 * thread, others queue a function for the main thread, and the reports made there send the prompt
 * themselves once their text is out. Formatted answers pass through sendFormatted to sendChunked,
 * while an upload reads its bytes from the socket directly. Debug strings sit in a separate list
 * guarded by a mutex.
 */
#include "engine/director/Console.h"

#include "engine/core/Base64.h"
#include "engine/core/Configuration.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Utils.h"
#include "engine/director/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/window/GLView.h"
#include "os/Socket.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace engine {

const char* const Console::kPrompt = "> ";

namespace {

// Upper limit for one send call; sendChunked cuts longer data into pieces of this size.
constexpr size_t kSendPiece = 512;
// The size of a buffer on the stack: a formatted answer is cut after 16385 characters, the last
// byte being the terminating zero.
constexpr size_t kFormatBuffer = 16386;
constexpr size_t kMaxUploadName = 511;
// Characters that could lead an uploaded file out of the writable folder or
// that no file name should hold.
constexpr const char* kBadNameCharacters = ":/\\?%*<>\"|\r\n\t";

// An entry made without a callback can act only through the sub-commands added to it, as director
// and touch do.
Console::CommandEntry entry(const char* name, const char* help,
                            std::function<void(int, const std::string&)> callback = nullptr)
{
    return Console::CommandEntry{name, help, std::move(callback), {}};
}

// Handlers that touch the engine hand their work to the main thread.
void onMainThread(const std::function<void()>& function)
{
    // The function may run after the handler has returned, so the callers capture sockets, numbers
    // and ids by value, never references to the handler's arguments.
    Director::getInstance()->getScheduler()->performFunctionInEngineThread(function);
}

void sendFileUtilsReport(int socket)
{
    // Without a FileUtils nothing is reported, but the fileutils command still sends its prompt
    // afterwards.
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr)
        return;
    Console::sendFormatted(socket, "\nSearch Paths:\n");
    for (const std::string& path : files->getSearchPaths())
        Console::sendFormatted(socket, "%s\n", path.c_str());
    Console::sendFormatted(socket, "\nResolution Order:\n");
    for (const std::string& order : files->getSearchResolutionsOrder())
        Console::sendFormatted(socket, "%s\n", order.c_str());
    Console::sendFormatted(socket, "\nWritable Path:\n");
    Console::sendFormatted(socket, "%s\n", files->getWritablePath().c_str());
    Console::sendFormatted(socket, "\nFull Path Cache:\n");
    for (const auto& [name, fullPath] : files->getFullPathCache())
        Console::sendFormatted(socket, "%s -> %s\n", name.c_str(), fullPath.c_str());
}

// The node and everything below it, depth first; the number of nodes sent.
int sendNodeTree(int socket, Node* node, int depth)
{
    // The depth becomes that many hyphens before the description, so the root has none and a
    // grandchild has two.
    Console::sendFormatted(socket, "%s %s\n", std::string(size_t(depth), '-').c_str(),
                           node->getDescription().c_str());
    // The node counts itself and adds what its children return. For a scene with children A and B,
    // where A has one child, A returns 2, B returns 1 and the scene 1 + 2 + 1 = 4.
    int count = 1;
    for (Node* child : node->getChildren())
        count += sendNodeTree(socket, child, depth + 1);
    return count;
}

void sendSceneGraph(int socket)
{
    Console::sendFormatted(socket, "\n");
    Scene* scene = Director::getInstance()->getRunningScene();
    // Between scenes there may be no running one; the client then still gets a total of 0 and the
    // prompt.
    int count = scene ? sendNodeTree(socket, scene, 0) : 0;
    Console::sendFormatted(socket, "Total Nodes: %d\n", count);
    // Sent from here and not by the handler, which only queues this function: the prompt has to
    // follow the tree.
    Console::sendPrompt(socket);
}

void sendProjection(int socket)
{
    Director* director = Director::getInstance();
    // Stays in place for a projection value that none of the cases below names.
    const char* name = "unknown";
    switch (director->getProjectionForView(director->getOpenGLView())) {
    case Director::Projection::_2D:
        name = "2d";
        break;
    case Director::Projection::_3D:
        name = "3d";
        break;
    case Director::Projection::CUSTOM:
        name = "custom";
        break;
    }
    Console::sendFormatted(socket, "Current projection: %s\n", name);
}

// Makes the handler for one fixed projection, so that the 2d and 3d sub-commands share this code.
// The main view is looked up when the queued function runs, not when the command arrives.
std::function<void(int, const std::string&)> setProjection(Director::Projection projection)
{
    return [projection](int, const std::string&) {
        onMainThread([projection] {
            Director* director = Director::getInstance();
            director->setProjection(director->getOpenGLView(), projection);
        });
    };
}

// "width height policy", three whole numbers: the main view's design
// resolution, set on the main thread. Anything else changes nothing.
void setResolution(const std::string& args)
{
    std::istringstream stream(args);
    int width = 0;
    int height = 0;
    int policy = 0;
    // Parsing and range checks come before the work is queued, so bad values never reach the cast
    // to ResolutionPolicy. "640 480 0" passes; "640.5 480 0" fails, because the height would have
    // to start at ".5". The policy must be below Unset, which is itself refused. The client gets
    // no message about a refusal.
    if (!(stream >> width >> height >> policy) || width <= 0 || height <= 0 || policy < 0 ||
        policy >= int(ResolutionPolicy::Unset))
        return;
    onMainThread([width, height, policy] {
        if (GLView* view = Director::getInstance()->getOpenGLView())
            view->setDesignResolutionSize(float(width), float(height), ResolutionPolicy(policy));
    });
}

// Sizes are cut to whole numbers for the report. The policy is shown as its number, the same one
// that setResolution takes as its third argument. Without a main view nothing is sent.
void sendWindowReport(int socket)
{
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view)
        return;
    const Size points = director->getWinSizeForView(view);
    const Size pixels = director->getWinSizeInPixelsForView(view);
    const Size design = view->getDesignResolutionSize();
    const Rect visible = view->getVisibleRect();
    Console::sendFormatted(socket,
                           "Window Size:\n\t%d x %d (points)\n\t%d x %d (pixels)\n\t%d x %d (design resolution)\n"
                           "Resolution Policy: %d\nVisible Rect:\n\torigin: %d x %d\n\tsize: %d x %d\n",
                           int(points.width), int(points.height), int(pixels.width), int(pixels.height),
                           int(design.width), int(design.height), int(view->getResolutionPolicy()),
                           int(visible.origin.x), int(visible.origin.y), int(visible.size.width),
                           int(visible.size.height));
}

// The argument pieces of a gesture: `count` pieces split at blanks, all but
// the first float texts, read as numbers; false otherwise.
bool gesturePoints(const std::string& args, size_t count, std::vector<float>* values)
{
    const std::vector<std::string> pieces = Console::splitArgs(args, ' ');
    // The count must match exactly. For "tap 10 20" and a count of 3 the values become 10 and 20;
    // a doubled blank adds an empty piece and makes the gesture fail.
    if (pieces.size() != count)
        return false;
    for (size_t i = 1; i < count; ++i) {
        if (!Console::isFloatText(pieces[i]))
            return false;
        // A failure at a later piece leaves the earlier numbers in the vector, so callers use it
        // only after true.
        values->push_back(float(utils::parseFloatLimited(pieces[i].c_str())));
    }
    return true;
}

enum class TouchStep { Begin, Move, End };

// Queues one step of a simulated touch on the main view.
void queueTouch(TouchStep step, intptr_t id, float x, float y)
{
    // The view is looked up when the function runs, so a window that has gone by then just drops
    // the step. The steps of one touch are queued separately and rely on running in the order they
    // were queued.
    onMainThread([step, id, x, y] {
        GLView* view = Director::getInstance()->getOpenGLView();
        if (!view)
            return;
        // The view takes arrays of ids and coordinates; with a count of 1 the addresses of the
        // captured values serve as arrays of one element.
        switch (step) {
        case TouchStep::Begin: view->handleTouchesBegin(1, &id, &x, &y, 0); break;
        case TouchStep::Move: view->handleTouchesMove(1, &id, &x, &y); break;
        case TouchStep::End: view->handleTouchesEnd(1, &id, &x, &y, 0); break;
        }
    });
}

// Reads a file name up to a blank, then Base64 groups of four characters up
// to a newline, into that file in the writable folder.
void receiveUpload(int socket)
{
    std::string name;
    char byte = 0;
    // Reads one byte at a time so that nothing beyond the blank is taken from the socket: what
    // follows is already the file's data. The loop also ends at the length limit or when a receive
    // does not yield a byte.
    while (name.size() < kMaxUploadName && os::socketReceive(socket, &byte, 1) == 1 && byte != ' ')
        name += byte;
    if (name.find_first_of(kBadNameCharacters) != std::string::npos) {
        Console::sendFormatted(socket, "upload: invalid file name!\n");
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    static const std::string writablePath = files ? files->getWritablePath() : std::string();
    // Opening with "wb" empties an existing file of the same name. With no FileUtils the file
    // stays null and the client gets the same message as for a failed open.
    FILE* file = files ? fopen(files->getSuitableFOpen(writablePath + name).c_str(), "wb") : nullptr;
    if (file == nullptr) {
        Console::sendFormatted(socket, "can't create file!\n");
        return;
    }
    for (;;) {
        // Refilled for each group, so no characters of the previous one are left in it.
        char group[4] = {'=', '=', '=', '='};
        bool more = false;
        Console::readLine(socket, group, 4, more);
        // Only a full group of four sets more. With eight characters and a newline, two groups are
        // decoded, and the third read meets the newline at once and ends the loop. A closed
        // connection ends it the same way.
        if (!more)
            break;
        unsigned char* decoded = nullptr;
        unsigned int length = base64Decode(reinterpret_cast<unsigned char*>(group), 4, &decoded);
        if (decoded)
            fwrite(decoded, 1, length, file);
        // The decoder hands over a buffer that is released here after each group; free accepts the
        // null left when there was none.
        free(decoded);
    }
    fclose(file);
}

}  // namespace

// The handlers of debugmsg, exit, help and touch capture this, so the object must stay at its
// address for as long as its commands can run.
Console::Console() { addCommands(); }

Console::~Console() = default;

// Stores a copy, replacing an entry of the same name together with its sub-commands. Sub-commands
// added to the caller's own entry afterwards do not reach the table, which is why addCommands
// attaches them first.
void Console::addCommand(const CommandEntry& entry) { m_commands[entry.name] = entry; }

void Console::addSubCommand(CommandEntry& entry, const CommandEntry& subCommand)
{
    entry.subCommands[subCommand.name] = subCommand;
}

// Works on the entry already in the table, so a command can be extended after it was added. An
// unknown command name changes nothing.
void Console::addSubCommand(const std::string& name, const CommandEntry& subCommand)
{
    auto found = m_commands.find(name);
    if (found != m_commands.end())
        addSubCommand(found->second, subCommand);
}

void Console::queueDebugString(const char* text)
{
    // While forwarding is off the text is dropped here, so the list does not grow when nobody
    // asked for the messages.
    if (!m_forwarding)
        return;
    std::lock_guard<std::mutex> lock(m_debugStringsMutex);
    m_debugStrings.emplace_back(text);
}

std::vector<std::string> Console::getDebugStrings()
{
    std::lock_guard<std::mutex> lock(m_debugStringsMutex);
    // The caller gets a copy made under the lock and can walk it freely while other threads go on
    // adding. The list itself is not emptied.
    return m_debugStrings;
}

// Returns the sum of what the single sends report. 1200 bytes go out as 512, 512 and 176; a length
// of 0 sends nothing and gives 0.
long Console::sendChunked(int socket, const void* data, size_t length)
{
    // Data equal to the prompt is refused, with a note on stderr and a result of 0. That is why
    // sendPrompt goes to the socket directly instead of through here.
    if (length == strlen(kPrompt) && memcmp(data, kPrompt, length) == 0) {
        fprintf(stderr, "bad parameter error: a buffer is the prompt string.\n");
        return 0;
    }
    const char* bytes = static_cast<const char*>(data);
    long sent = 0;
    for (size_t offset = 0; offset < length; offset += kSendPiece)
        sent += os::socketSend(socket, bytes + offset, std::min(kSendPiece, length - offset));
    return sent;
}

long Console::sendFormatted(int socket, const char* format, ...)
{
    char buffer[kFormatBuffer];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0)
        return 0;
    // Measures the buffer instead of using length: for a text that was cut, vsnprintf returns the
    // length the whole text would have had, which reaches past the buffer.
    return sendChunked(socket, buffer, strlen(buffer));
}

void Console::sendPrompt(int socket) { os::socketSend(socket, kPrompt, strlen(kPrompt)); }

void Console::sendHelp(int socket, const std::map<std::string, CommandEntry>& commands, const char* title)
{
    sendChunked(socket, title, strlen(title));
    for (const auto& [name, command] : commands) {
        // An entry with no help text can still be run but is not listed.
        if (command.help.empty())
            continue;
        sendFormatted(socket, "\t%s", name.c_str());
        if (name.size() < 24) {
            // Fewer tabs for longer names keep the help texts in one column at tab stops of 8:
            // "fps" gets 3 tabs, "resolution" with 10 characters gets 3 - 1 = 2. The check on 24
            // matters because the subtraction is unsigned and would wrap for names of 32 or more.
            for (size_t tabs = 3 - name.size() / 8; tabs > 0; --tabs)
                sendChunked(socket, "\t", 1);
        }
        sendFormatted(socket, "%s\n", command.help.c_str());
    }
}

// Reads up to a newline or until max characters are stored, and writes no terminating zero. With a
// max of 4, "ab" and a newline give 2 with more false; "abcd" gives 4 with more true and leaves
// whatever follows unread. A closed or failed connection returns the socket's own result of 0 or
// less, even when some characters were already stored.
int Console::readLine(int socket, char* buffer, int max, bool& more)
{
    more = false;
    for (int count = 0; count < max; ++count) {
        char byte = 0;
        long received = os::socketReceive(socket, &byte, 1);
        if (received <= 0)
            return int(received);
        buffer[count] = byte;
        // The newline is already in the buffer but is not part of the returned count.
        if (byte == '\n')
            return count;
    }
    more = true;
    return max;
}

std::vector<std::string> Console::splitArgs(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The rest after the last separator is always added, so the result has at least one piece. An
    // empty text gives one empty piece, and a separator at the end gives an empty last piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

bool Console::isFloatText(const std::string& text)
{
    std::istringstream stream(text);
    float value = 0;
    // Leading blanks are not skipped and the number has to use up the text: "1.5" passes, while "
    // 1.5", "1.5x" and an empty text do not.
    stream >> std::noskipws >> value;
    return !stream.fail() && stream.eof();
}

// Begin, moves and end of a touch must carry the same id, so a gesture calls this once and passes
// the result along.
intptr_t Console::drawTouchId()
{
    srand(unsigned(time(nullptr)));
    m_touchId = rand();
    return m_touchId;
}

void Console::tap(int socket, const std::string& args)
{
    std::vector<float> point;
    if (!gesturePoints(args, 3, &point)) {
        sendFormatted(socket, "touch: invalid arguments.\n");
        return;
    }
    const intptr_t id = drawTouchId();
    const float x = point[0];
    const float y = point[1];
    // Begin and end share one queued function, so no other queued work can come between them and
    // both go to the same view.
    onMainThread([id, x, y] {
        if (GLView* view = Director::getInstance()->getOpenGLView()) {
            view->handleTouchesBegin(1, &id, &x, &y, 0);
            view->handleTouchesEnd(1, &id, &x, &y, 0);
        }
    });
}

// Turns one command into a series of queued touch steps: a begin at the first point, moves about
// one unit apart, and an end at the second point. The handler computes the whole path at once and
// does not wait for the main thread to take the steps.
void Console::swipe(int socket, const std::string& args)
{
    std::vector<float> points;
    if (!gesturePoints(args, 5, &points)) {
        sendFormatted(socket, "touch: invalid arguments.\n");
        return;
    }
    const float x1 = points[0], y1 = points[1], x2 = points[2], y2 = points[3];
    const intptr_t id = drawTouchId();
    queueTouch(TouchStep::Begin, id, x1, y1);
    float dx = std::fabs(x1 - x2);
    float dy = std::fabs(y1 - y2);
    float x = x1;
    float y = y1;
    // One unit at a time along the longer axis, the shorter in proportion.
    if (dx > dy) {
        // Stops with one unit left, since the end step covers it. From x 0 to x 4 the moves are at
        // 1, 2 and 3, so a distance of 300 queues 299 of them. The condition also keeps the
        // divisor above 1.
        while (dx > 1) {
            x += x1 < x2 ? 1 : x1 > x2 ? -1 : 0;
            const float along = dy / dx;
            y += y1 < y2 ? along : y1 > y2 ? -along : 0;
            queueTouch(TouchStep::Move, id, x, y);
            dx -= 1;
        }
    } else {
        // Equal distances come here too. When neither distance is above 1 there are no moves, only
        // begin and end.
        while (dy > 1) {
            const float along = dx / dy;
            x += x1 < x2 ? along : x1 > x2 ? -along : 0;
            y += y1 < y2 ? 1 : y1 > y2 ? -1 : 0;
            queueTouch(TouchStep::Move, id, x, y);
            dy -= 1;
        }
    }
    // Uses the given target and not the running x and y, so the touch ends exactly where the
    // command said.
    queueTouch(TouchStep::End, id, x2, y2);
}

void Console::closeClient(int socket)
{
    // Leaves both lists before the close: the system may give the same number to a new connection,
    // which must not be taken for this client.
    m_readSet.erase(std::remove(m_readSet.begin(), m_readSet.end(), socket), m_readSet.end());
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), socket), m_clients.end());
    os::socketClose(socket);
}

void Console::addCommands()
{
    addCommand(entry("allocator", "Display allocator diagnostics for all allocators. Args: [-h | help | ]",
                     [](int socket, const std::string&) {
                         sendFormatted(socket, "allocator diagnostics not available. "
                                               "ENGINE_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 in engineConfig\n");
                     }));

    addCommand(entry("config", "Print the Configuration object. Args: [-h | help | ]", [](int socket, const std::string&) {
        // The report and its prompt are sent in one queued function, which keeps them in order.
        onMainThread([socket] {
            sendFormatted(socket, "%s", Configuration::getInstance()->getInfo().c_str());
            sendPrompt(socket);
        });
    }));

    CommandEntry debugmsg =
        entry("debugmsg", "Whether or not to forward the debug messages on the console. Args: [-h | help | on | off | ]",
              [this](int socket, const std::string&) {
                  sendFormatted(socket, "Debug message is: %s\n", m_forwarding ? "on" : "off");
              });
    // One handler serves both words: it compares its argument with "on", and any other text
    // switches forwarding off.
    auto setForwarding = [this](int, const std::string& args) { m_forwarding = args == "on"; };
    addSubCommand(debugmsg, entry("on", "enable debug logging", setForwarding));
    addSubCommand(debugmsg, entry("off", "disable debug logging", setForwarding));
    addCommand(debugmsg);

    CommandEntry director =
        entry("director", "director commands, type -h or [director help] to list supported directives");
    addSubCommand(director, entry("pause",
                                  "pause all scheduled timers, the draw rate will be 4 FPS to reduce CPU "
                                  "consumption",
                                  [](int, const std::string&) { onMainThread([] { Director::getInstance()->pause(); }); }));
    addSubCommand(director, entry("resume", "resume all scheduled timers",
                                  [](int, const std::string&) { Director::getInstance()->resume(); }));
    addSubCommand(director, entry("stop", "Stops the animation. Nothing will be drawn.", [](int, const std::string&) {
                      onMainThread([] { Director::getInstance()->stopAnimation(); });
                  }));
    addSubCommand(director, entry("start",
                                  "Restart the animation again, Call this function only if [director stop] "
                                  "was called earlier",
                                  [](int, const std::string&) { Director::getInstance()->startAnimation(); }));
    addSubCommand(director,
                  entry("end", "exit this app.", [](int, const std::string&) { Director::getInstance()->end(); }));
    addCommand(director);

    // The socket is closed when this returns, so the number must not be used for this client
    // again.
    addCommand(entry("exit", "Close connection to the console. Args: [-h | help | ]",
                     [this](int socket, const std::string&) { closeClient(socket); }));

    CommandEntry fileutils = entry("fileutils", "Flush or print the FileUtils info. Args: [-h | help | flush | ]",
                                   [](int socket, const std::string&) {
                                       onMainThread([socket] {
                                           sendFileUtilsReport(socket);
                                           sendPrompt(socket);
                                       });
                                   });
    addSubCommand(fileutils, entry("flush", "Purges the file searching cache.", [](int, const std::string&) {
                      if (FileUtils* files = FileUtils::getInstance())
                          files->purgeCachedEntries();
                  }));
    addCommand(fileutils);

    CommandEntry fps =
        entry("fps", "Turn on / off the FPS. Args: [-h | help | on | off | ]", [](int socket, const std::string&) {
            sendFormatted(socket, "FPS is: %s\n", Director::getInstance()->isDisplayStats() ? "on" : "off");
        });
    auto setDisplayStats = [](int, const std::string& args) {
        // The comparison is made now and only its result is queued, because args refers to a
        // string that may be gone when the function runs.
        onMainThread([show = args == "on"] { Director::getInstance()->setDisplayStats(show); });
    };
    addSubCommand(fps, entry("on", "Display the FPS on the bottom-left corner.", setDisplayStats));
    addSubCommand(fps, entry("off", "Hide the FPS on the bottom-left corner.", setDisplayStats));
    addCommand(fps);

    // Reads the table when the command runs, so commands added after construction are listed as
    // well.
    addCommand(entry("help", "Print this message. Args: [ ]", [this](int socket, const std::string&) {
        sendHelp(socket, m_commands, "\nAvailable commands:\n");
    }));

    CommandEntry projection = entry("projection", "Change or print the current projection. Args: [-h | help | 2d | "
                                                  "3d | ]",
                                    [](int socket, const std::string&) { sendProjection(socket); });
    addSubCommand(projection, entry("2d", "sets a 2D projection (orthogonal projection).",
                                    setProjection(Director::Projection::_2D)));
    addSubCommand(projection, entry("3d", "sets a 3D projection with a fovy=60, znear=0.5f and zfar=1500.",
                                    setProjection(Director::Projection::_3D)));
    addCommand(projection);

    // The handler passes its whole argument text on, as the three numbers are values and not names
    // of sub-commands.
    CommandEntry resolution = entry("resolution", "Change or print the window resolution. Args: [-h | help | width "
                                                  "height resolution_policy | ]",
                                    [](int, const std::string& args) { setResolution(args); });
    addSubCommand(resolution, entry("", "", [](int socket, const std::string&) { sendWindowReport(socket); }));
    addCommand(resolution);

    addCommand(entry("scenegraph", "Print the scene graph", [](int socket, const std::string&) {
        onMainThread([socket] { sendSceneGraph(socket); });
    }));

    CommandEntry texture = entry("texture", "Flush or print the TextureCache info. Args: [-h | help | flush | ] ",
                                 [](int socket, const std::string&) {
                                     onMainThread([socket] {
                                         if (TextureCache* cache = TextureCache::getInstance())
                                             sendFormatted(socket, "%s", cache->getCachedTextureInfo().c_str());
                                         // Sent whether or not there is a texture cache, so the
                                         // client gets its prompt back in both cases.
                                         sendPrompt(socket);
                                     });
                                 });
    addSubCommand(texture, entry("flush", "Purges the dictionary of loaded textures.", [](int, const std::string&) {
                      onMainThread([] {
                          if (TextureCache* cache = TextureCache::getInstance())
                              cache->removeAllTextures();
                      });
                  }));
    addCommand(texture);

    CommandEntry touch =
        entry("touch", "simulate touch event via console, type -h or [touch help] to list supported directives");
    addSubCommand(touch, entry("tap", "touch tap x y: simulate touch tap at (x,y).",
                               [this](int socket, const std::string& args) { tap(socket, args); }));
    addSubCommand(touch, entry("swipe", "touch swipe x1 y1 x2 y2: simulate touch swipe from (x1,y1) to (x2,y2).",
                               [this](int socket, const std::string& args) { swipe(socket, args); }));
    addCommand(touch);

    // The argument text is ignored: name and data are read straight from the socket, so they must
    // still be unread there when the handler starts.
    addCommand(entry("upload", "upload file. Args: [filename base64_encoded_data]",
                     [](int socket, const std::string&) { receiveUpload(socket); }));
    addCommand(entry("version", "print version string ",
                     [](int socket, const std::string&) { sendFormatted(socket, "%s\n", engineVersion()); }));
}

}  // namespace engine
