// The market peer's price alerts kept in a folder between runs: what one
// peer held, marks included, comes back in the next; a file that does not
// read is set aside whole.

#include "peers/market/AlertService.h"
#include "peers/market/MarketBoard.h"
#include "peers/market/MarketScript.h"
#include "peers/market/PricePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace peers {

// Found by the comparisons of alert lists.
static bool operator==(const PeerAlert& a, const PeerAlert& b)
{
    // Vector comparison looks this operator up through the element's type, which is why it sits in
    // peers; in the unnamed namespace below it would not be found. Only the fields tied here
    // count, so a field added to PeerAlert has to be added on both sides, or its loss between runs
    // goes unnoticed.
    return std::tie(a.state, a.userId, a.warnId, a.code, a.time, a.more, a.less) ==
           std::tie(b.state, b.userId, b.warnId, b.code, b.time, b.more, b.less);
}

}  // namespace peers

namespace {

namespace fs = std::filesystem;

// The user id is 1001 whichever account the alert is added under, so accounts differ only by the
// name given to add. The field less keeps PeerAlert's own default.
peers::PeerAlert alertOf(uint32_t warnId, const std::string& code, int64_t more, uint8_t state = 0)
{
    peers::PeerAlert alert;
    alert.state = state;
    alert.userId = 1001;
    alert.warnId = warnId;
    alert.code = code;
    alert.time = 0;
    alert.more = more;
    return alert;
}

class MarketAlertFolderTest : public ::testing::Test {
protected:
    // A peer's alerts, as a run starts them, over the folder.
    std::unique_ptr<peers::AlertService> start()
    {
        // Each call builds a new service over the same folder, which stands for a restart of the
        // peer. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
        // returns a value.
        auto service = std::make_unique<peers::AlertService>(script, prices);
        EXPECT_TRUE(service->keepIn(folder.string()));
        return service;
    }

    // The order of these members matters: prices is built from board, and folder from temp.
    const peers::MarketBoard board;
    peers::PricePath prices{board};
    peers::MarketScript script;
    TempFolder temp;
    // Made by the peer when it keeps its alerts there.
    const fs::path folder{temp.path("peer")};
};

TEST_F(MarketAlertFolderTest, EveryAccountsAlertsAndTheirMarksComeBackInTheNextRun)
{
    // The second alert has state 1, so a mark lost on the way to the file would break the
    // comparison.
    const std::vector<peers::PeerAlert> gold{alertOf(1, "XAUUSD.GOODS", 2500000000), alertOf(2, "XAGUSD.GOODS", 1, 1)};
    const std::vector<peers::PeerAlert> other{alertOf(7, "EURUSD.FXCM", peers::PeerAlert::kUnset)};
    {
        // The block ends the first service before the next one starts, so the next can know only
        // what the folder holds.
        auto first = start();
        for (const auto& alert : gold)
            first->add("member", alert);
        first->add("other", other.front());
    }
    auto next = start();
    EXPECT_EQ(next->alerts("member"), gold);
    EXPECT_EQ(next->alerts("other"), other);
    EXPECT_TRUE(next->alerts("nobody").empty());
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "alerts.data") << "no half-written file stays";
}

TEST_F(MarketAlertFolderTest, AFileThatDoesNotReadIsSetAsideAndNothingOfItIsKept)
{
    {
        auto first = start();
        first->add("member", alertOf(1, "XAUUSD.GOODS", 2500000000));
        first->add("other", alertOf(2, "EURUSD.FXCM", 1));
    }
    const fs::path file = folder / "alerts.data";
    const std::string whole = readWholeFile(file.string());
    // Each case spoils a file that was valid, one way at a time. The bytes ff ff ff 7f read as
    // 2147483647 in little-endian order, far more entries than the file could hold.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() - 3)},
        {"another format", "XXXX" + whole.substr(4)},
        {"bytes after the end", whole + "!"},
        {"a count past the end", whole.substr(0, 4) + std::string("\xff\xff\xff\x7f", 4)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        writeWholeFile(file.string(), c.bytes);
        // A copy set aside by the previous case would satisfy the check below, so it goes first.
        fs::remove(file.string() + ".damaged");
        auto next = start();
        EXPECT_TRUE(next->alerts("member").empty()) << c.name;
        EXPECT_TRUE(next->alerts("other").empty()) << c.name;
        EXPECT_FALSE(fs::exists(file)) << c.name;
        EXPECT_TRUE(fs::exists(file.string() + ".damaged")) << c.name;
        // The next change writes a fresh file.
        next->add("member", alertOf(3, "XAUUSD.GOODS", 1));
        // Exactly one alert means the new one was saved and none of the damaged file's came back
        // with it.
        EXPECT_EQ(start()->alerts("member").size(), 1u) << c.name;
        fs::remove(file);
    }
}

TEST_F(MarketAlertFolderTest, WithoutAFolderNothingIsWrittenAndAFolderThatCannotBeMadeIsRefused)
{
    peers::AlertService memory(script, prices);
    memory.add("member", alertOf(1, "XAUUSD.GOODS", 1));
    EXPECT_FALSE(fs::exists(folder));

    // A plain file now occupies the path, so no folder can be made there. This has to follow the
    // check above that nothing exists at the path.
    writeWholeFile(folder.string(), "a file, not a folder");
    peers::AlertService blocked(script, prices);
    EXPECT_FALSE(blocked.keepIn(folder.string()));
}

}  // namespace
