// crashsend: uploads one crash report.
//
//   crashsend <report path> <upload address>
//
// Sends the report's bytes as the body of an HTTP POST to the address, which
// must be an http or https address. Exits with 0 when the server accepted the
// report, 1 when it did not or the report could not be read, 2 on wrong use.
#include <curl/curl.h>

#include <cctype>
#include <cstdio>

namespace {

// The second limit covers the whole transfer, connecting included, so a server that stalls holds
// this process for two minutes at most.
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTransferTimeoutSeconds = 120;

bool startsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (std::tolower(static_cast<unsigned char>(*text)) != *prefix)
            return false;
    }
    return true;
}

bool isWebAddress(const char* address)
{
    return startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://");
}

// libcurl takes any count other than the full one as a write error and aborts; without this
// function the reply would go to the standard output.
size_t discardReply(char*, size_t size, size_t count, void*) { return size * count; }

bool postFile(std::FILE* report, curl_off_t size, const char* address)
{
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        std::fputs("crashsend: cannot start a transfer\n", stderr);
        return false;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    // An empty value removes the header, so libcurl does not hold back a larger body to wait for
    // the server's go-ahead.
    headers = curl_slist_append(headers, "Expect:");
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // No read function is set, so libcurl reads this FILE itself, from its current position.
    curl_easy_setopt(curl, CURLOPT_READDATA, report);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, size);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardReply);
    // Turns a status of 400 or above into a failed result; otherwise a refused report would count
    // as sent.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK)
        std::fprintf(stderr, "crashsend: upload to %s failed: %s\n", address,
                     error[0] != '\0' ? error : curl_easy_strerror(result));
    // The transfer uses the list without copying it, so it can be freed only after the perform
    // call.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

bool uploadReport(const char* path, const char* address)
{
    if (!isWebAddress(address)) {
        std::fprintf(stderr, "crashsend: not an http or https address: %s\n", address);
        return false;
    }
    std::FILE* report = std::fopen(path, "rb");
    if (report == nullptr || std::fseek(report, 0, SEEK_END) != 0) {
        std::fprintf(stderr, "crashsend: cannot read %s\n", path);
        if (report != nullptr)
            std::fclose(report);
        return false;
    }
    const long size = std::ftell(report);
    // The size was measured by seeking to the end; the body must be read from the start.
    std::rewind(report);
    // ftell gives -1 on failure, and then nothing is posted. An empty report has size 0 and is
    // still sent.
    const bool sent = size >= 0 && postFile(report, size, address);
    std::fclose(report);
    return sent;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: crashsend <report path> <upload address>\n", stderr);
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const bool sent = uploadReport(argv[1], argv[2]);
    curl_global_cleanup();
    return sent ? 0 : 1;
}
