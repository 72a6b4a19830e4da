/*
 * Issues session ids with a picture each and reports their status over HTTP. A code request stores
 * the new id with its time of issue, and a later status request looks it up through statusOf,
 * which also carries out the timed approval. Test threads and request threads share the lists, the
 * delay and the random generator under m_mutex. The lock is given up before sleeping and before
 * calling the script, so a held-back reply does not stop the others.
 */
#include "peers/market/QrCodeService.h"

#include "peers/market/MarketScript.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <thread>

namespace peers {

namespace {

// The code's pattern: 25 x 25 modules of 4 x 4 pixels.
constexpr int kModules = 25;
// 100 / 25 gives 4 pixels; the side must stay a multiple of the module count, or the last pixels
// would fall into a module beyond the pattern.
constexpr int kModulePixels = QrCodeService::kPictureSide / kModules;

// PNG stores its numbers with the highest byte first: 100 becomes 00 00 00 64 in hexadecimal.
void putBigEndian32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(value >> shift);
}

// The length counts the data alone, while the checksum covers the type and the data, which is why
// the two are joined first.
void putChunk(std::string& png, const char* type, const std::string& data)
{
    putBigEndian32(png, uint32_t(data.size()));
    const std::string typed = type + data;
    png += typed;
    putBigEndian32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

std::string base64(const std::string& bytes)
{
    // Three bytes become four characters, with a short last group padded, and one more place takes
    // the zero that EVP_EncodeBlock writes at the end. Four bytes need 8 + 1 places; the returned
    // size, 8, leaves the zero out.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    text.resize(size_t(size));
    return text;
}

// Replaces the reply by the scripted answer of the service, if any; true
// when it did.
bool scripted(MarketScript& script, const std::string& service, httplib::Response& response)
{
    // Taking the answer uses it up, so it shapes one reply. For EmptyBody the response is left
    // untouched, which goes out as an empty 200.
    std::optional<ScriptedAnswer> answer = script.takeAnswer(service);
    if (!answer)
        return false;
    if (answer->fault == ScriptedAnswer::HttpError)
        response.status = 500;
    else if (answer->fault == ScriptedAnswer::Garbage)
        response.set_content("<html>not json</html>", "text/html");
    else if (answer->fault != ScriptedAnswer::EmptyBody)
        response.set_content(answer->message, "application/json");
    return true;
}

}  // namespace

QrCodeService::QrCodeService(MarketScript& script) : m_script(script), m_random(std::random_device()()) {}

std::string QrCodeService::codePicture(const std::string& sid)
{
    // RGB rows, each after its filter byte 0; a module is black where a hash
    // of the session id and its place has its low bit set.
    std::string rows;
    for (int y = 0; y < kPictureSide; ++y) {
        rows += '\0';
        for (int x = 0; x < kPictureSide; ++x) {
            const int mx = x / kModulePixels;
            const int my = y / kModulePixels;
            // The corners' finder squares: top left, top right, bottom left.
            const int fx = mx < 7 ? mx : mx - (kModules - 7);
            // Module 20 maps to 20 - 18 = 2 inside the far square, while module 10 gives -8 and so
            // lies in no square.
            const int fy = my < 7 ? my : my - (kModules - 7);
            // The last condition leaves out the bottom right corner, where both offsets are in
            // range as well.
            const bool finder = fx >= 0 && fy >= 0 && fx < 7 && fy < 7 && !(mx >= 7 && my >= 7);
            bool black = false;
            // A finder is a black border one module wide, a white ring inside it and a black
            // centre of 3 x 3.
            if (finder)
                black = fx == 0 || fx == 6 || fy == 0 || fy == 6 || (fx >= 2 && fx <= 4 && fy >= 2 && fy <= 4);
            else
                black = (std::hash<std::string>()(sid + ":" + std::to_string(mx * kModules + my)) & 1) != 0;
            rows.append(3, black ? '\0' : char(0xFF));
        }
    }
    // compressBound gives the largest size the result can have; compress then sets packedSize to
    // the real one, and the resize cuts off the rest.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             uLong(rows.size()));
    packed.resize(packedSize);

    std::string header;
    putBigEndian32(header, kPictureSide);
    putBigEndian32(header, kPictureSide);
    // 8 bits per channel, RGB, deflate, adaptive filters, not interlaced.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    return png;
}

void QrCodeService::approve(const std::string& sid, const std::string& account)
{
    // The script learns of the approval before the status can turn 2, so a client that sees 2 can
    // sign in at once.
    m_script.approveQrCode(sid, account);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_approved.insert(sid);
}

void QrCodeService::markUsed(const std::string& sid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The script is not told, and that is the whole difference from approve.
    m_approved.insert(sid);
}

void QrCodeService::expire(const std::string& sid)
{
    // Expiry outweighs approval, because statusOf looks at this set first.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_expired.insert(sid);
}

void QrCodeService::setDelay(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delay = delay;
}

void QrCodeService::setApproveAfter(std::chrono::milliseconds after, const std::string& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A negative time switches the timed approval off.
    m_approveAfter = after;
    m_approveAccount = account;
}

std::vector<std::string> QrCodeService::issued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_issued;
}

int QrCodeService::statusOf(const std::string& sid)
{
    std::string autoApproved;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto issuedAt = m_issuedAt.find(sid);
        if (issuedAt == m_issuedAt.end() || m_expired.count(sid) != 0)
            return kExpired;
        if (m_approved.count(sid) != 0)
            return kConfirmed;
        // No timer runs: the approval happens at the first status request after the time is up.
        // With 3000 ms, a request at 2 s still answers 0 and one at 4 s answers 2.
        if (m_approveAfter.count() < 0 || std::chrono::steady_clock::now() - issuedAt->second < m_approveAfter)
            return kWaiting;
        autoApproved = m_approveAccount;
    }
    // approve locks m_mutex itself, so it must be called after the block above has released it.
    approve(sid, autoApproved);
    return kConfirmed;
}

void QrCodeService::addRoutes(httplib::Server& server)
{
    server.Get(kCodePath, [this](const httplib::Request&, httplib::Response& response) {
        m_script.record(PeerRequest{"qr/code", "", 0});
        std::string sid;
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The running number makes the id unique; the random part alone could repeat.
            sid = "qr" + std::to_string(m_nextCode++) + "-" + std::to_string(m_random() % 1000000);
            m_issued.push_back(sid);
            m_issuedAt[sid] = std::chrono::steady_clock::now();
            delay = m_delay;
        }
        if (delay.count() > 0)
            std::this_thread::sleep_for(delay);
        // The id is already issued at this point, so it appears in issued() and has a status even
        // when a scripted reply hides it from the client.
        if (scripted(m_script, "qr/code", response))
            return;
        response.set_content("{\"imgCode\": \"data:image/png;base64," + base64(codePicture(sid)) +
                                 "\", \"sid\": \"" + sid + "\", \"status\": 200, \"status_code\": 200}",
                             "application/json");
    });
    server.Get(kStatusPath, [this](const httplib::Request& request, httplib::Response& response) {
        const std::string sid = request.get_param_value("sid");
        m_script.record(PeerRequest{"qr/status", sid, 0});
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            delay = m_delay;
        }
        if (delay.count() > 0)
            std::this_thread::sleep_for(delay);
        if (scripted(m_script, "qr/status", response))
            return;
        // The status is read after the delay, so an approval made while the reply was held back
        // already shows.
        response.set_content("{\"status\": " + std::to_string(statusOf(sid)) + ", \"status_code\": 200}",
                             "application/json");
    });
}

} // namespace peers
