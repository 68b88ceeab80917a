// The updater's tasks and the worker's states: the queue, cancels at any
// point, and the packages that must be refused without leaving a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/updater-fixture.h"

namespace updater_test {
namespace {

using namespace MirtOvOnlineUpdater;

bool IsIdle(const OnlineUpdaterStatus &s) {
  return s.taskId == 0 && s.state == Idle && s.totalSize == 0 && s.downloadedSize == 0 && s.checkedSize == 0 &&
         s.extractedSize == 0;
}

class OnlineUpdaterTest : public UpdaterTest {
 protected:
  // Publishes a package and answers its digest.
  void Offer(const std::string &name, const std::string &package, uint8_t (&md5)[16]) {
    Publish(name, package);
    Md5Of(package, md5);
  }
  void StartServer() { ASSERT_TRUE(server_.Start(folder_.file("www"), folder_.file("server.log"))); }
  // The case folder's entries outside the update and cache folders.
  std::vector<std::string> OutsideWork() const {
    std::vector<std::string> names;
    for (const std::string &name : Listing(folder_.path()))
      if (name.rfind("work/JRM-001", 0) != 0 && name.rfind("raw/ou", 0) != 0 && name.rfind("www", 0) != 0 &&
          name != "server.log")
        names.push_back(name);
    return names;
  }
};

TEST_F(OnlineUpdaterTest, TasksRunOneAfterAnotherInOrder) {
  uint8_t first[16], second[16];
  Offer("a.cpk", PackageOf({{"a.bin", "first"}}), first);
  Offer("b.cpk", PackageOf({{"b.bin", "second"}}), second);
  StartServer();
  auto updater = StartUpdater();
  EXPECT_TRUE(IsIdle(updater->GetStatus()));
  updater->SetTaskUrl(7, Url("a.cpk"));
  updater->AddTask(1, first);
  updater->AddTask(1, second);
  updater->SetTaskUrl(1, Url("a.cpk"));
  updater->AddTask(2, second);
  updater->SetTaskUrl(2, Url("b.cpk"));
  ASSERT_TRUE(statuses_.WaitFor(ReadyForInstall, 1));
  EXPECT_EQ(folder_.read("work/JRM-001/update/ex/a.bin"), "first");
  EXPECT_TRUE(statuses_.States(2).empty());
  updater->CancelTask(1);
  ASSERT_TRUE(statuses_.WaitFor(ReadyForInstall, 2));
  EXPECT_EQ(Listing(UpdateFolder()), (std::vector<std::string>{"ex", "ex/b.bin"}));
  std::vector<int32_t> ready_then_gone = {PreparingToDownload, Downloading, CheckingSum, ExtractingPackage,
                                          FlushingVolume,      ReadyForInstall, Canceled};
  EXPECT_EQ(statuses_.States(1), ready_then_gone);
  updater->CancelTask(2);
  ASSERT_TRUE(statuses_.WaitFor(Canceled, 2));
  EXPECT_EQ(statuses_.States(2), ready_then_gone);
  // Statuses reach the callback on the delivery threads, never the caller's.
  std::vector<std::thread::id> threads = statuses_.Threads();
  EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), 0);
  EXPECT_EQ(RangesAsked("a.cpk").size(), 1u);
}

TEST_F(OnlineUpdaterTest, StatusesOfATaskArriveInOrderOnOneThread) {
  uint8_t md5[16];
  Offer("a.cpk", PackageOf({{"big.bin", std::string(5000, 'b')}}), md5);
  StartServer();
  auto updater = StartUpdater();
  updater->AddTask(3, md5);
  updater->SetTaskUrl(3, Url("a.cpk"));
  ASSERT_TRUE(statuses_.WaitFor(ReadyForInstall));
  updater->CancelTask(3);
  ASSERT_TRUE(statuses_.WaitFor(Canceled));
  std::vector<OnlineUpdaterStatus> all = statuses_.Statuses();
  std::vector<std::thread::id> threads = statuses_.Threads();
  EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), static_cast<long>(threads.size()));
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_LE(all[i - 1].state, all[i].state) << i;
    EXPECT_LE(all[i - 1].downloadedSize, all[i].downloadedSize) << i;
  }
  EXPECT_EQ(all.back().state, Canceled);
}

TEST_F(OnlineUpdaterTest, ACanceledIdIsNeverAdded) {
  auto updater = StartUpdater();
  uint8_t md5[16] = {};
  updater->CancelTask(5);
  updater->AddTask(5, md5);
  EXPECT_TRUE(IsIdle(updater->GetStatus()));
  EXPECT_TRUE(statuses_.Statuses().empty());
}

// A task canceled in the queue shows only its first state and the cancel,
// and asks the server nothing.
TEST_F(OnlineUpdaterTest, AQueuedTaskCanceledNeverDownloads) {
  uint8_t first[16], second[16];
  Offer("a.cpk", PackageOf({{"a.bin", "first"}}), first);
  Offer("b.cpk", PackageOf({{"b.bin", "second"}}), second);
  StartServer();
  auto updater = StartUpdater();
  updater->AddTask(1, first);
  updater->SetTaskUrl(1, Url("a.cpk"));
  updater->AddTask(2, second);
  updater->SetTaskUrl(2, Url("b.cpk"));
  updater->CancelTask(2);
  ASSERT_TRUE(statuses_.WaitFor(ReadyForInstall, 1));
  updater->CancelTask(1);
  ASSERT_TRUE(statuses_.WaitFor(Canceled, 2));
  EXPECT_EQ(statuses_.States(2), (std::vector<int32_t>{PreparingToDownload, Canceled}));
  EXPECT_TRUE(RangesAsked("b.cpk").empty());
  EXPECT_TRUE(Listing(UpdateFolder()).empty());
}

TEST_F(OnlineUpdaterTest, AnArchiveWithoutMembersIsComplete) {
  uint8_t none[16], negative[16];
  Offer("none.cpk", cpkpack::BuildCpk(cpkpack::BuildQar({}), 8), none);
  Offer("negative.cpk", cpkpack::BuildCpk(cpkpack::BuildQarWithCount({{"never.bin", "x"}}, -1), 8), negative);
  StartServer();
  auto updater = StartUpdater();
  updater->AddTask(1, none);
  updater->SetTaskUrl(1, Url("none.cpk"));
  ASSERT_TRUE(statuses_.WaitFor(ReadyForInstall, 1));
  EXPECT_EQ(Listing(UpdateFolder()), std::vector<std::string>{"ex"});
  updater->CancelTask(1);
  updater->AddTask(2, negative);
  updater->SetTaskUrl(2, Url("negative.cpk"));
  ASSERT_TRUE(statuses_.WaitFor(ReadyForInstall, 2));
  EXPECT_EQ(Listing(UpdateFolder()), std::vector<std::string>{"ex"});
  updater->CancelTask(2);
  ASSERT_TRUE(statuses_.WaitFor(Canceled, 2));
}

// Member names that would leave tmp, and archives that end too soon, end
// the task in its critical state with the update folder emptied; nothing
// outside the update and cache folders changes.
TEST_F(OnlineUpdaterTest, RefusedPackagesLeaveNothingBehind) {
  const std::vector<std::string> names = {"..\\..\\evil", "/etc/x", "a\\..\\..\\b", "C:x", std::string(136, 'n')};
  std::vector<std::string> packages;
  for (const std::string &name : names) packages.push_back(PackageOf({{"first.bin", "kept?"}, {name, "bad"}}));
  std::string short_member = cpkpack::BuildQar({{"first.bin", "kept?"}, {"cut.bin", std::string(5000, 'c')}});
  packages.push_back(cpkpack::BuildCpk(short_member.substr(0, short_member.size() - 4000), 8));
  packages.push_back(cpkpack::BuildCpk("QAX", 8));
  for (size_t i = 0; i < packages.size(); ++i) Publish("p" + std::to_string(i) + ".cpk", packages[i]);
  StartServer();
  std::vector<std::string> before = OutsideWork();
  auto updater = StartUpdater();
  for (size_t i = 0; i < packages.size(); ++i) {
    uint64_t task = i + 1;
    uint8_t md5[16];
    Md5Of(packages[i], md5);
    updater->AddTask(task, md5);
    updater->SetTaskUrl(task, Url("p" + std::to_string(i) + ".cpk"));
    ASSERT_TRUE(statuses_.WaitFor(CriticalError, task)) << i;
    EXPECT_EQ(updater->GetStatus().state, CriticalError);
    EXPECT_TRUE(Listing(UpdateFolder()).empty()) << i;
    updater->CancelTask(task);
    ASSERT_TRUE(statuses_.WaitFor(Canceled, task)) << i;
  }
  EXPECT_EQ(OutsideWork(), before);
  EXPECT_EQ(partner_test::CountLogged("Failed to create dst file."), static_cast<int>(names.size()));
  EXPECT_EQ(partner_test::CountLogged("Failed to read pkg file."), 1);
  EXPECT_EQ(partner_test::CountLogged("FILE IS NOT QAR FORMAT."), 1);
}

}  // namespace
}  // namespace updater_test
