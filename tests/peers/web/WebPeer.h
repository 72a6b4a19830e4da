#pragma once

#include "peers/web/TestAuthority.h"
#include "support/TempFolder.h"

#include <httplib.h>

#include <functional>
#include <string>
#include <thread>

namespace peers {

// Two web servers on 127.0.0.1 with the same routes: plain HTTP and HTTPS.
// The HTTPS server presents a certificate for 127.0.0.1 signed by a test
// authority made at start; clients that should trust it read the authority's
// certificate from caFile(). Ports are chosen by the system unless given.
class WebPeer {
public:
    using Routes = std::function<void(httplib::Server&)>;

    // `routes` is applied to each server before it starts listening. A port
    // of 0 is chosen by the system; a port that cannot be bound leaves the
    // peer not running.
    explicit WebPeer(const Routes& routes, int httpPort = 0, int httpsPort = 0);
    ~WebPeer();
    WebPeer(const WebPeer&) = delete;
    WebPeer& operator=(const WebPeer&) = delete;

    // Both servers are listening.
    bool isRunning() const { return m_httpPort > 0 && m_httpsPort > 0; }

    // "http://127.0.0.1:<port>" and "https://127.0.0.1:<port>" followed by the path.
    std::string httpAddress(const std::string& path) const;
    std::string httpsAddress(const std::string& path) const;
    int httpsPort() const { return m_httpsPort; }

    // PEM file of the test authority's certificate.
    const std::string& caFile() const { return m_caFile; }

private:
    TempFolder m_folder;
    TestAuthority m_authority;
    std::string m_caFile;
    httplib::Server m_http;
    httplib::SSLServer m_https;
    int m_httpPort = -1;
    int m_httpsPort = -1;
    std::thread m_httpThread;
    std::thread m_httpsThread;
};

}  // namespace peers
