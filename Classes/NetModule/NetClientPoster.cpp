#include "Classes/NetModule/NetClientPoster.h"

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/UserDataPath.h"

#include <cstring>

void NetClientPoster::post(const std::string& name, const std::string& body, const std::string& tag,
                           const Reply& reply)
{
    int path = 0;
    while (path < PATH_COUNT && name != userDataPathTable[path])
        ++path;
    if (path == PATH_COUNT) {
        APPLOG(applog::LOG_LEVEL_ERROR, "no user-data request named %s", name.c_str());
        reply(false, std::string());
        return;
    }
    NetClient::sendPost(body.data(), body.size(), userDataUrl(UserDataPath(path)), tag,
                        [reply](NetClient::HttpClient*, NetClient::HttpResponse* response) {
                            const char* data = nullptr;
                            size_t length = 0;
                            if (!NetClient::RequestToData(response, data, length) || data == nullptr ||
                                length == 0) {
                                reply(false, std::string());
                                return;
                            }
                            reply(true, std::string(data, length));
                        });
}
