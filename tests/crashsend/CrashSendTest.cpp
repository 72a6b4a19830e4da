/*
 * Runs the crash uploader as a child process against a small web server inside the test process,
 * and compares what arrived with what was on disk. The fixture writes a report, a test starts the
 * program with a file and an address, and the exit status tells the outcome: 0 sent, 1 not sent, 2
 * wrong arguments. The child has ended before the recorded uploads are read, so the tests need no
 * waiting of their own.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

namespace {

struct Upload {
    std::string path;
    std::string contentType;
    std::string body;
};

// A web server on 127.0.0.1 that takes uploads under "/dumps/" and refuses
// those under "/full/" with status 500.
class UploadServer {
public:
    UploadServer()
    {
        auto take = [this](const httplib::Request& request, httplib::Response& response, int status) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before the status is set, so a refused upload counts as well. The handlers
            // run on the server's threads, hence the lock.
            m_uploads.push_back({request.path, request.get_header_value("Content-Type"), request.body});
            response.status = status;
        };
        // The handlers copy take, a local of this constructor; the this it captures ties them to
        // the object's address.
        m_server.Post("/dumps/.*", [take](const auto& request, auto& response) { take(request, response, 200); });
        m_server.Post("/full/.*", [take](const auto& request, auto& response) { take(request, response, 500); });
        // Bound before the thread starts, so the port the system picks is known to address() as
        // soon as the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~UploadServer()
    {
        // stop() makes listen_after_bind() return; without it join() would wait forever, and a
        // thread destroyed unjoined ends the program.
        m_server.stop();
        m_thread.join();
    }

    std::string address(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::vector<Upload> uploads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_uploads;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Upload> m_uploads;
};

// Runs the uploader with the given arguments; its exit status, -1 when it
// did not end normally.
int runCrashSend(std::vector<std::string> arguments)
{
    // Inserted before any pointer is taken: growing the vector later would move the strings and
    // leave argv dangling.
    arguments.insert(arguments.begin(), CRASHSEND_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, CRASHSEND_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    // A real exit status is 0 to 255, so -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CrashSend : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_report = m_folder.path() + "Quorvan_win(1117)20200427_42_20240305_140709.dmp";
        // Bytes of every value, more than one read of the uploader's buffer.
        for (int i = 0; i < 300000; ++i)
            m_content += static_cast<char>(i * 7 % 256);
        writeWholeFile(m_report, m_content);
    }

    TempFolder m_folder;
    UploadServer m_server;
    std::string m_report;
    std::string m_content;
};

TEST_F(CrashSend, PostsTheReport)
{
    const std::string address = m_server.address("/dumps/Quorvan_win(1117)20200427_42_20240305_140709.dmp");
    EXPECT_EQ(runCrashSend({m_report, address}), 0);
    const std::vector<Upload> uploads = m_server.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].path, "/dumps/Quorvan_win(1117)20200427_42_20240305_140709.dmp");
    EXPECT_EQ(uploads[0].contentType, "application/octet-stream");
    EXPECT_TRUE(uploads[0].body == m_content);
}

TEST_F(CrashSend, EmptyReport)
{
    writeWholeFile(m_report, "");
    EXPECT_EQ(runCrashSend({m_report, m_server.address("/dumps/empty.dmp")}), 0);
    ASSERT_EQ(m_server.uploads().size(), 1u);
    EXPECT_EQ(m_server.uploads()[0].body, "");
}

TEST_F(CrashSend, RefusedUploadFails)
{
    EXPECT_EQ(runCrashSend({m_report, m_server.address("/full/report.dmp")}), 1);
    // One upload, not more: status 500 is reported as a failure and not tried again.
    EXPECT_EQ(m_server.uploads().size(), 1u);
}

// Only web addresses are used; nothing else is read or sent.
TEST_F(CrashSend, RefusesWhatIsNotAWebAddress)
{
    const std::string plain = m_server.address("/dumps/x.dmp").substr(7);  // "127.0.0.1:port/dumps/x.dmp"
    const std::vector<std::string> addresses = {"Quorvan_win(1117)20200427_0_20240305_140709.dmp", plain,
                                                "file://" + m_report, "ftp://127.0.0.1/x.dmp", ""};
    for (const std::string& address : addresses) {
        EXPECT_EQ(runCrashSend({m_report, address}), 1) << address;
    }
    EXPECT_TRUE(m_server.uploads().empty());
}

TEST_F(CrashSend, MissingReportFails)
{
    EXPECT_EQ(runCrashSend({m_folder.path() + "absent.dmp", m_server.address("/dumps/absent.dmp")}), 1);
    EXPECT_TRUE(m_server.uploads().empty());
}

TEST_F(CrashSend, WrongUse)
{
    EXPECT_EQ(runCrashSend({}), 2);
    EXPECT_EQ(runCrashSend({m_report}), 2);
    // The first two arguments alone would be sent; the third makes the program refuse before
    // sending.
    EXPECT_EQ(runCrashSend({m_report, m_server.address("/dumps/a.dmp"), "extra"}), 2);
    EXPECT_TRUE(m_server.uploads().empty());
}

TEST_F(CrashSend, AddressSchemeInCapitals)
{
    const std::string address = "HTTP://" + m_server.address("/dumps/caps.dmp").substr(7);
    EXPECT_EQ(runCrashSend({m_report, address}), 0);
    EXPECT_EQ(m_server.uploads().size(), 1u);
}

}  // namespace
