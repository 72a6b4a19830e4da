#include "peers/web/WebPeer.h"

namespace peers {

namespace {

// The bound port, or -1.
int bindPort(httplib::Server& server, int port)
{
    if (port == 0)
        return server.bind_to_any_port("127.0.0.1");
    return server.bind_to_port("127.0.0.1", port) ? port : -1;
}

}  // namespace

WebPeer::WebPeer(const Routes& routes, int httpPort, int httpsPort)
    : m_caFile(m_folder.path() + "test-authority.pem"),
      m_https(m_authority.serverCertificate(), m_authority.serverKey())
{
    if (!m_authority.isValid() || !m_https.is_valid())
        return;
    writeWholeFile(m_caFile, m_authority.authorityPem());
    routes(m_http);
    routes(m_https);
    m_httpPort = bindPort(m_http, httpPort);
    m_httpsPort = bindPort(m_https, httpsPort);
    if (m_httpPort > 0)
        m_httpThread = std::thread([this] { m_http.listen_after_bind(); });
    if (m_httpsPort > 0)
        m_httpsThread = std::thread([this] { m_https.listen_after_bind(); });
    // A server stopped before its thread runs would not notice the stop and
    // would wait for connections for ever: the peer is ready when made.
    while ((m_httpThread.joinable() && !m_http.is_running()) || (m_httpsThread.joinable() && !m_https.is_running()))
        std::this_thread::yield();
}

WebPeer::~WebPeer()
{
    m_http.stop();
    m_https.stop();
    if (m_httpThread.joinable())
        m_httpThread.join();
    if (m_httpsThread.joinable())
        m_httpsThread.join();
}

std::string WebPeer::httpAddress(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_httpPort) + path;
}

std::string WebPeer::httpsAddress(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(m_httpsPort) + path;
}

}  // namespace peers
