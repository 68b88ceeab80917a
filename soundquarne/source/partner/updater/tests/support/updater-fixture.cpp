#include "support/updater-fixture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "kzm-vfs.h"
#include "updater-web-request.h"

namespace updater_test {

void FastSleep(uint64_t milliseconds) { std::this_thread::sleep_for(std::chrono::microseconds(milliseconds / 4)); }

void StatusLog::Record(void *user, const OnlineUpdaterStatus &status) {
  auto *log = static_cast<StatusLog *>(user);
  std::lock_guard<std::mutex> lock(log->mutex_);
  log->statuses_.push_back(status);
  log->threads_.push_back(std::this_thread::get_id());
  log->changed_.notify_all();
}

bool StatusLog::WaitFor(int32_t state, uint64_t task_id, size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(120), [&] {
    return static_cast<size_t>(std::count_if(statuses_.begin(), statuses_.end(), [&](const OnlineUpdaterStatus &s) {
             return s.state == state && (task_id == 0 || s.taskId == task_id);
           })) >= count;
  });
}

std::vector<OnlineUpdaterStatus> StatusLog::Statuses() {
  std::lock_guard<std::mutex> lock(mutex_);
  return statuses_;
}

std::vector<int32_t> StatusLog::States(uint64_t task_id) {
  std::vector<int32_t> states;
  for (const OnlineUpdaterStatus &s : Statuses())
    if ((task_id == 0 || s.taskId == task_id) && (states.empty() || states.back() != s.state))
      states.push_back(s.state);
  return states;
}

std::vector<std::thread::id> StatusLog::Threads() {
  std::lock_guard<std::mutex> lock(mutex_);
  return threads_;
}

void UpdaterTest::SetUp() {
  ASSERT_FALSE(folder_.path().empty());
  std::filesystem::create_directories(folder_.file("work"));
  std::filesystem::create_directories(folder_.file("raw"));
  std::filesystem::create_directories(folder_.file("www"));
  ASSERT_GT(kzm_fs_mount("/upd-raw", folder_.file("raw").c_str(), "fs", nullptr), 0);
  settings_.work_drive = folder_.file("work");
  settings_.cache_base = "/upd-raw/ou";
  settings_.sleep = FastSleep;
  MirtOvOnlineUpdater::WebRequest::SetReceiveRate(64 << 20);
  partner_test::Core().reset_logged();
}

void UpdaterTest::TearDown() {
  server_.Stop();
  kzm_fs_umount("/upd-raw");
}

void UpdaterTest::Serve(const std::string &name, const std::string &package,
                        const std::vector<std::string> &faults) {
  Publish(name, package);
  std::vector<std::string> path_faults;
  for (const std::string &fault : faults) path_faults.push_back("/" + name + "=" + fault);
  ASSERT_TRUE(server_.Start(folder_.file("www"), folder_.file("server.log"), path_faults));
}

std::vector<std::string> UpdaterTest::RangesAsked(const std::string &name) {
  std::vector<std::string> ranges;
  for (const std::string &line : server_.LogLines()) {
    size_t at = line.find(" range=");
    if (at == std::string::npos || line.rfind("GET /" + name + " ", 0) != 0) continue;
    size_t end = line.find(' ', at + 7);
    ranges.push_back(line.substr(at + 7, end - at - 7));
  }
  return ranges;
}

std::shared_ptr<MirtOvOnlineUpdater::OnlineUpdater> UpdaterTest::StartUpdater() {
  auto updater = MirtOvOnlineUpdater::OnlineUpdater::Create(settings_);
  updater->Start(StatusLog::Record, &statuses_);
  return updater;
}

std::vector<std::string> UpdaterTest::Listing(const std::string &host_folder) const {
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(host_folder, error);
       it != std::filesystem::recursive_directory_iterator(); ++it)
    names.push_back(std::filesystem::relative(it->path(), host_folder).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string PackageOf(const std::vector<cpkpack::Member> &members, uint8_t shift) {
  return cpkpack::BuildCpk(cpkpack::BuildQar(members), shift);
}

void Md5Of(const std::string &bytes, uint8_t (&digest)[16]) {
  std::string md5 = cpkpack::Md5(bytes);
  std::memcpy(digest, md5.data(), sizeof digest);
}

}  // namespace updater_test
