/*
 * Turns a request name into an index of the path table, posts the body through NetClient and hands
 * the outcome to the reply. An unknown name is answered inside the call itself; otherwise the
 * reply waits for the response callback.
 */
#include "Classes/NetModule/NetClientPoster.h"

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/UserCenterNet.h"
#include "Classes/NetModule/UserDataPath.h"

#include <vector>

void NetClientPoster::post(const std::string& name, const std::string& body, const std::string& tag, const Reply& reply)
{
    int path = 0;
    while (path < PATH_COUNT && name != userDataPathTable[path])
        ++path;
    if (path == PATH_COUNT) {
        APPLOG(applog::LOG_LEVEL_ERROR, "no user-data request named %s", name.c_str());
        reply(false, std::string());
        return;
    }
    // The drawing requests prove the session: its token goes in a header,
    // taken now so that a retry carries the current one.
    std::vector<std::string> headers;
    // The range test relies on the drawing paths standing next to each other in the enum.
    if (path >= PATH_DRAWING_UPLOAD && path <= PATH_DRAWING_DELETE)
        headers.push_back(UserCenterNet::getTokenHeader());
    NetClient::sendPostWithHeaders(
        body.data(), body.size(), userDataUrl(UserDataPath(path)), tag,
        [reply](NetClient::HttpClient*, NetClient::HttpResponse* response) {
            // An empty body leaves data untouched, so this null start value turns it into a failed
            // reply.
            const char* data = nullptr;
            size_t length = 0;
            if (!NetClient::RequestToData(response, data, length) || data == nullptr || length == 0) {
                reply(false, std::string());
                return;
            }
            reply(true, std::string(data, length));
        },
        headers);
}
