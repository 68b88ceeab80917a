// Downloading a package: whole, resumed by blocks from the cache, and the
// server's faults, each ending in the states the partner board sees.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/updater-fixture.h"

namespace updater_test {
namespace {

using namespace MirtOvOnlineUpdater;

// 13 blocks of 256 bytes after a header of 240.
const std::vector<cpkpack::Member> kMembers = {{"data\\sub\\file.bin", std::string(3000, 'd')},
                                               {"empty.bin", ""}};
constexpr uint64_t kHead = 240, kBlock = 256;

std::string Range(uint64_t first, uint64_t last) {
  return "bytes=" + std::to_string(first) + "-" + std::to_string(last);
}

class DownloadTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    package_ = PackageOf(kMembers);
    Md5Of(package_, md5_);
  }

  // The cache entry as an earlier run left it.
  void Cache(const std::string &bytes) {
    char name[33];
    for (int i = 0; i < 16; ++i) std::snprintf(name + 2 * i, 3, "%02x", md5_[i]);
    folder_.write("raw/ou/oucache/" + std::string(name), bytes);
  }

  // Runs task 1 from url until it is ready and checks what it extracted.
  void RunToReady(const std::string &url) {
    auto updater = StartUpdater();
    updater->AddTask(1, md5_);
    updater->SetTaskUrl(1, url);
    ASSERT_TRUE(statuses_.WaitFor(ReadyForInstall));
    EXPECT_EQ(folder_.read("work/JRM-001/update/ex/data/sub/file.bin"), kMembers[0].second);
    EXPECT_TRUE(std::filesystem::is_regular_file(UpdateFolder() + "/ex/empty.bin"));
    EXPECT_EQ(std::filesystem::file_size(UpdateFolder() + "/ex/empty.bin"), 0u);
    OnlineUpdaterStatus ready = updater->GetStatus();
    EXPECT_EQ(ready.totalSize, package_.size());
    EXPECT_EQ(ready.downloadedSize, package_.size());
    EXPECT_EQ(ready.checkedSize, package_.size());
    EXPECT_EQ(ready.extractedSize, package_.size());
    updater->CancelTask(1);
    ASSERT_TRUE(statuses_.WaitFor(Canceled));
    EXPECT_TRUE(Listing(UpdateFolder()).empty());
  }

  std::string package_;
  uint8_t md5_[16] = {};
};

TEST_F(DownloadTest, WithoutACacheTheWholeFileIsFetched) {
  Serve("p.cpk", package_);
  RunToReady(Url("p.cpk"));
  EXPECT_EQ(partner_test::CountLogged("No previous cache is available."), 1);
  EXPECT_EQ(RangesAsked("p.cpk"), std::vector<std::string>{""});
  EXPECT_EQ(statuses_.States(), (std::vector<int32_t>{PreparingToDownload, Downloading, CheckingSum, ExtractingPackage,
                                                      FlushingVolume, ReadyForInstall, Canceled}));
}

TEST_F(DownloadTest, OnlyDamagedAndMissingBlocksAreFetched) {
  std::string cached = package_.substr(0, kHead + 7 * kBlock);
  for (uint64_t block = 3; block <= 5; ++block) cached[kHead + block * kBlock + 10] ^= 0x55;
  Cache(cached);
  Serve("p.cpk", package_);
  RunToReady(Url("p.cpk"));
  EXPECT_EQ(RangesAsked("p.cpk"),
            (std::vector<std::string>{Range(0, kHead - 1), Range(kHead + 3 * kBlock, kHead + 6 * kBlock - 1),
                                      Range(kHead + 7 * kBlock, package_.size() - 1)}));
  EXPECT_EQ(partner_test::CountLogged("block[6/13] is completed."), 1);
}

TEST_F(DownloadTest, AWholeCacheAsksOnlyForTheHead) {
  Cache(package_);
  Serve("p.cpk", package_);
  RunToReady(Url("p.cpk"));
  EXPECT_EQ(RangesAsked("p.cpk"), std::vector<std::string>{Range(0, kHead - 1)});
}

// Servers that cannot resume get the whole file asked after the pause.
struct NoResumeCase {
  const char *fault, *logged;
};

class NoResumeTest : public DownloadTest, public ::testing::WithParamInterface<NoResumeCase> {};

TEST_P(NoResumeTest, TheWholeFileIsAskedAgain) {
  Cache(package_);
  Serve("p.cpk", package_, {GetParam().fault});
  RunToReady(Url("p.cpk"));
  EXPECT_EQ(RangesAsked("p.cpk"), (std::vector<std::string>{Range(0, kHead - 1), ""}));
  EXPECT_GE(partner_test::CountLogged(GetParam().logged), 1);
  EXPECT_EQ(partner_test::CountLogged("Need to download whole file."), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, NoResumeTest,
                         ::testing::Values(NoResumeCase{"ignore-range", "Server not support resume download..."},
                                           NoResumeCase{"star-total", "Invalid Content-Range Header."}));

TEST_F(DownloadTest, ACutDownloadResumesFromWhatWasWritten) {
  Serve("p.cpk", package_, {"close-after:1000"});
  RunToReady(Url("p.cpk"));
  std::vector<std::string> ranges = RangesAsked("p.cpk");
  ASSERT_GE(ranges.size(), 3u);
  EXPECT_EQ(ranges[0], "");
  EXPECT_EQ(ranges[1], Range(0, kHead - 1));
  EXPECT_EQ(ranges[2], Range(kHead + 2 * kBlock, package_.size() - 1));
  EXPECT_EQ(std::count(ranges.begin(), ranges.end(), ""), 1);
}

TEST_F(DownloadTest, FiveRefusalsWaitForANewUrl) {
  Publish("good.cpk", package_);
  Serve("p.cpk", package_, {"forbid"});
  auto updater = StartUpdater();
  updater->AddTask(1, md5_);
  updater->SetTaskUrl(1, Url("p.cpk"));
  ASSERT_TRUE(statuses_.WaitFor(DownloadFailed, 1, 2));
  EXPECT_EQ(RangesAsked("p.cpk").size(), 5u);
  EXPECT_EQ(updater->GetStatus().state, DownloadFailed);
  updater->SetTaskUrl(1, Url("good.cpk"));
  ASSERT_TRUE(statuses_.WaitFor(ReadyForInstall));
  EXPECT_EQ(RangesAsked("p.cpk").size(), 5u);
  EXPECT_EQ(partner_test::CountLogged("URL changed -> " + Url("good.cpk")), 1);
}

TEST_F(DownloadTest, BusyAnswersNeverReachTheLimit) {
  Serve("p.cpk", package_, {"unavailable"});
  auto updater = StartUpdater();
  updater->AddTask(1, md5_);
  updater->SetTaskUrl(1, Url("p.cpk"));
  ASSERT_TRUE(statuses_.WaitFor(WaitingRetry, 1, 7));
  updater->CancelTask(1);
  ASSERT_TRUE(statuses_.WaitFor(Canceled));
  std::vector<int32_t> states = statuses_.States();
  EXPECT_EQ(std::count(states.begin(), states.end(), DownloadFailed), 0);
  EXPECT_GE(RangesAsked("p.cpk").size(), 7u);
}

TEST_F(DownloadTest, AMismatchingFileIsFetchedAgainFromTheStart) {
  Publish("good.cpk", package_);
  Serve("other.cpk", PackageOf({{"other.bin", "x"}}));
  auto updater = StartUpdater();
  updater->AddTask(1, md5_);
  updater->SetTaskUrl(1, Url("other.cpk"));
  ASSERT_TRUE(statuses_.WaitFor(CheckingSum));
  updater->SetTaskUrl(1, Url("good.cpk"));
  ASSERT_TRUE(statuses_.WaitFor(ReadyForInstall));
  EXPECT_GE(partner_test::CountLogged("FILE CHECK: FileSize/MD5 not match."), 1);
  EXPECT_FALSE(std::filesystem::exists(UpdateFolder() + "/ex/other.bin"));
  EXPECT_EQ(folder_.read("work/JRM-001/update/ex/data/sub/file.bin"), kMembers[0].second);
}

// The updater going away mid-download keeps the cache; the next start
// fetches only what is missing.
TEST_F(DownloadTest, AStoppedRunResumesAtTheNextStart) {
  Publish("whole.cpk", package_);
  Serve("p.cpk", package_, {"close-after:1000"});
  {
    auto updater = StartUpdater();
    updater->AddTask(1, md5_);
    updater->SetTaskUrl(1, Url("p.cpk"));
    ASSERT_TRUE(statuses_.WaitFor(WaitingRetry));
  }
  EXPECT_EQ(statuses_.States().back(), WaitingRetry);
  RunToReady(Url("whole.cpk"));
  EXPECT_EQ(RangesAsked("whole.cpk"),
            (std::vector<std::string>{Range(0, kHead - 1), Range(kHead + 2 * kBlock, package_.size() - 1)}));
}

}  // namespace
}  // namespace updater_test
