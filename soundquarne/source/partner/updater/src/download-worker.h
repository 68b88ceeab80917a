// One download task: a chain of state functions run on the updater thread,
// each publishing its state to the task's delivery thread. Run returns only
// once the task was canceled (or the updater stops).
#ifndef PARTNER_UPDATER_DOWNLOAD_WORKER_H
#define PARTNER_UPDATER_DOWNLOAD_WORKER_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "online-updater.h"
#include "kzmx-worker-pool.h"

namespace MirtOvOnlineUpdater {

class UpdateWorkVolume;
class CpkFileStream;

class IUncopyableInterface {
 public:
  IUncopyableInterface() = default;
  virtual ~IUncopyableInterface() = default;
  IUncopyableInterface(const IUncopyableInterface &) = delete;
  IUncopyableInterface &operator=(const IUncopyableInterface &) = delete;
};

using WorkerStatusCallback = std::function<void(const OnlineUpdaterStatus &)>;

class Worker : public IUncopyableInterface {
 public:
  virtual void Init(uint64_t task_id, WorkerStatusCallback callback, const uint8_t (&expected_md5)[16]) = 0;
  virtual void SetUrl(const std::string &url) = 0;
  virtual void Cancel() = 0;
  virtual OnlineUpdaterStatus GetStatus() = 0;
  virtual void Run() = 0;
};

class WorkerImpl;
struct StateStep;
using StateFunc = StateStep (WorkerImpl::*)();
struct StateStep {
  StateFunc next = nullptr;
};

class WorkerImpl final : public Worker {
 public:
  // stop: the updater's own flag, set when it is destroyed.
  WorkerImpl(const OnlineUpdaterSettings &settings, const std::atomic<bool> *stop);
  ~WorkerImpl() override;

  void Init(uint64_t task_id, WorkerStatusCallback callback, const uint8_t (&expected_md5)[16]) override;
  void SetUrl(const std::string &url) override;
  void Cancel() override;
  OnlineUpdaterStatus GetStatus() override;
  void Run() override;

 private:
  StateStep StateFunc_PrepareWorkDir();
  StateStep StateFunc2_ResumeDownload();
  StateStep StateFunc2_NewDownload();
  StateStep StateFunc_CheckFile();
  StateStep StateFunc_ExtractFiles();
  StateStep StateFunc_FlushingVolume();
  StateStep StateFunc_Complete();
  StateStep StateFunc_FatalError();
  StateStep StateFunc_Canceled();

  void SetState(OnlineUpdaterState state);
  // True once canceled or stopping.
  bool CheckCanceled();
  bool WaitOrCanceled(uint32_t seconds);
  std::string GetUrl();
  void Sleep(uint64_t milliseconds) const;
  void FlushVolume(UpdateWorkVolume &volume, bool check_cancel);
  std::string EntryName() const;
  bool Stopping() const { return stop_->load(); }

  // The download's attempts: each answers the next state, or none to go
  // on with the next attempt.
  struct DownloadRetry;
  bool DownloadPreamble(DownloadRetry &retry);
  StateStep ResumeBlocks(CpkFileStream &package, const std::string &cached_head);
  StateStep VerifyServerHead(DownloadRetry &retry, const std::string &cached_head);
  StateStep FetchBlocks(DownloadRetry &retry, CpkFileStream &package, uint64_t *next_block);
  StateStep NewDownloadRound(DownloadRetry &retry);
  // One body chunk into the cache file; the count taken.
  size_t StoreChunk(const std::function<int32_t(const void *, uint32_t)> &write, bool whole_file, const void *bytes,
                    size_t length, uint64_t *remaining, bool *write_failed);

  std::mutex mutex_;
  OnlineUpdaterStatus status_;
  WorkerStatusCallback callback_;
  uint8_t expected_md5_[16] = {};
  std::string url_;
  bool cancel_ = false;
  KzmX::KzmBackgroundWorkerThreadPool delivery_{1};
  uint64_t package_size_ = 0, downloaded_size_ = 0, checked_size_ = 0, extracted_size_ = 0;
  std::string cache_file_path_;
  const OnlineUpdaterSettings settings_;
  const std::atomic<bool> *stop_;
};

}  // namespace MirtOvOnlineUpdater

#endif
