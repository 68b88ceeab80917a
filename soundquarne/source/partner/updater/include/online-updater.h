// The online updater: tasks announced by the partner board (an id, the
// package's MD5 and a URL) are downloaded one at a time on a thread of the
// updater's own, resumed by blocks after a cut, checked, extracted onto the
// work volume and flushed; every state change reaches the status callback
// on the task's delivery thread, in order.
#ifndef PARTNER_UPDATER_ONLINE_UPDATER_H
#define PARTNER_UPDATER_ONLINE_UPDATER_H

#include <cstdint>
#include <memory>
#include <string>

namespace MirtOvOnlineUpdater {

enum OnlineUpdaterState : int32_t {
  Idle = 0,
  PreparingToDownload = 1,
  Downloading = 2,
  WaitingRetry = 3,
  DownloadFailed = 4,
  CheckingSum = 5,
  ExtractingPackage = 6,
  FlushingVolume = 7,
  ReadyForInstall = 8,
  Canceled = 9,
  CriticalError = 10
};

struct OnlineUpdaterStatus {
  uint64_t taskId = 0;
  uint64_t totalSize = 0;
  int32_t state = Idle;
  uint64_t downloadedSize = 0;
  uint64_t checkedSize = 0;
  uint64_t extractedSize = 0;
};

using StatusCallback = void (*)(void *user, const OnlineUpdaterStatus &status);

// Where the work lands and how the waits pass. The work drive is a host
// folder mounted with the "fs" driver while a state works on files; the
// cache base is a platform path. Sleep takes milliseconds (the platform's
// delay when null).
struct OnlineUpdaterSettings {
  std::string work_drive = "ou_work";
  std::string mount_point = "/mnt/ou/work_drv_root";
  std::string cache_base = "/dev/raw/ou";
  void (*sleep)(uint64_t milliseconds) = nullptr;
};

class OnlineUpdater {
 public:
  virtual ~OnlineUpdater() = default;
  virtual void Release() = 0;
  // Once, before the first AddTask.
  virtual void Start(StatusCallback callback, void *user) = 0;
  virtual void AddTask(uint64_t task_id, const uint8_t (&expected_md5)[16]) = 0;
  virtual void SetTaskUrl(uint64_t task_id, const std::string &url) = 0;
  virtual void CancelTask(uint64_t task_id) = 0;
  // The running task's record, or all zero.
  virtual OnlineUpdaterStatus GetStatus() = 0;

  // Destroying it stops the task loop and every wait, then joins; the
  // download cache stays for the next start.
  static std::shared_ptr<OnlineUpdater> Create(const OnlineUpdaterSettings &settings);
};

}  // namespace MirtOvOnlineUpdater

#endif
