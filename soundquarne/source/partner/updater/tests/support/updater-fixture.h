// The updater's cases: a fresh host folder per case holding the work drive
// ("work"), the platform's raw area ("raw", mounted at /upd-raw, the cache
// base below it) and the package server's folder ("www"); waits that pass
// 4000 times faster; and the statuses the updater delivered.
#ifndef PARTNER_UPDATER_TESTS_UPDATER_FIXTURE_H
#define PARTNER_UPDATER_TESTS_UPDATER_FIXTURE_H

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cpk-pack.h"
#include "kzm-test-folder.h"
#include "online-updater.h"
#include "package-server.h"
#include "support/partner-core.h"

namespace updater_test {

using MirtOvOnlineUpdater::OnlineUpdaterSettings;
using MirtOvOnlineUpdater::OnlineUpdaterStatus;

void FastSleep(uint64_t milliseconds);

// Statuses as the callback got them, with the thread that delivered each.
class StatusLog {
 public:
  static void Record(void *user, const OnlineUpdaterStatus &status);
  // True once a status of that state (of any task when id is 0) arrived,
  // count times.
  bool WaitFor(int32_t state, uint64_t task_id = 0, size_t count = 1);
  std::vector<OnlineUpdaterStatus> Statuses();
  // The states in arrival order, repeats of a state in a row folded.
  std::vector<int32_t> States(uint64_t task_id = 0);
  std::vector<std::thread::id> Threads();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<OnlineUpdaterStatus> statuses_;
  std::vector<std::thread::id> threads_;
};

class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the server's folder.
  void Publish(const std::string &name, const std::string &bytes) { folder_.write("www/" + name, bytes); }
  // Publishes the package and starts the server, faults on its path.
  void Serve(const std::string &name, const std::string &package, const std::vector<std::string> &faults = {});
  std::string Url(const std::string &name) const { return server_.Url("/" + name); }
  // The Range values the server got for the package, in order ("" for
  // none).
  std::vector<std::string> RangesAsked(const std::string &name);
  // An updater over the case's folders, delivering to statuses_.
  std::shared_ptr<MirtOvOnlineUpdater::OnlineUpdater> StartUpdater();
  std::string UpdateFolder() const { return folder_.file("work/JRM-001/update"); }
  std::string CacheFolder() const { return folder_.file("raw/ou/oucache"); }
  // Every entry below the folder, relative, in name order.
  std::vector<std::string> Listing(const std::string &host_folder) const;
  static std::string Logged() { return partner_test::Core().logged(); }

  kzm_test::host_folder folder_{"updater"};
  OnlineUpdaterSettings settings_;
  ov3test::PackageServer server_{UPDATER_PACKAGE_SERVER};
  StatusLog statuses_;
};

// The package file around a QAR of the members.
std::string PackageOf(const std::vector<cpkpack::Member> &members, uint8_t shift = 8);
void Md5Of(const std::string &bytes, uint8_t (&digest)[16]);

}  // namespace updater_test

#endif
