// The worker's core: its record and delivery, the waits, and the states
// around the download: preparing, the file check, the held states and the
// cancel that cleans up.
#include "download-worker.h"

#include <memory>

#include "file-cache.h"
#include "kzm-fs.h"
#include "kzm-log.h"
#include "kzm-mdigest.h"
#include "kzm-printf.h"
#include "kzm-thread.h"
#include "kzm-vfs.h"
#include "update-work-volume.h"

namespace MirtOvOnlineUpdater {

WorkerImpl::WorkerImpl(const OnlineUpdaterSettings &settings, const std::atomic<bool> *stop)
    : settings_(settings), stop_(stop) {}

// Statuses already posted are delivered before the pool goes.
WorkerImpl::~WorkerImpl() {
  while (delivery_.GetPendingCount() > 0) kzm_thread_delay(1);
}

void WorkerImpl::Init(uint64_t task_id, WorkerStatusCallback callback, const uint8_t (&expected_md5)[16]) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (status_.state != Idle) return;
  status_.taskId = task_id;
  status_.totalSize = 1;
  callback_ = std::move(callback);
  std::copy(std::begin(expected_md5), std::end(expected_md5), expected_md5_);
  status_.state = PreparingToDownload;
}

void WorkerImpl::SetUrl(const std::string &url) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (url != url_) url_ = url;
}

void WorkerImpl::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancel_ = true;
}

OnlineUpdaterStatus WorkerImpl::GetStatus() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

void WorkerImpl::Run() {
  StateStep step{&WorkerImpl::StateFunc_PrepareWorkDir};
  while (step.next && !Stopping()) step = (this->*step.next)();
}

void WorkerImpl::SetState(OnlineUpdaterState state) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_.state = state;
  status_.totalSize = package_size_;
  status_.downloadedSize = state >= Downloading ? downloaded_size_ : 0;
  status_.checkedSize = state >= CheckingSum ? checked_size_ : 0;
  status_.extractedSize = state >= ExtractingPackage ? extracted_size_ : 0;
  if (!callback_) return;
  OnlineUpdaterStatus copy = status_;
  WorkerStatusCallback callback = callback_;
  delivery_.Post([callback, copy] { callback(copy); });
}

bool WorkerImpl::CheckCanceled() {
  bool canceled;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    canceled = cancel_;
  }
  if (canceled) log_info("OUL-WebClient", "Canceled.");
  return canceled || Stopping();
}

bool WorkerImpl::WaitOrCanceled(uint32_t seconds) {
  if (CheckCanceled()) return true;
  for (uint64_t round = 0; round < uint64_t{seconds} * 5; ++round) {
    Sleep(200);
    if (CheckCanceled()) return true;
  }
  return false;
}

std::string WorkerImpl::GetUrl() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

void WorkerImpl::Sleep(uint64_t milliseconds) const {
  if (settings_.sleep) settings_.sleep(milliseconds);
  else kzm_thread_delay(milliseconds);
}

void WorkerImpl::FlushVolume(UpdateWorkVolume &volume, bool check_cancel) {
  std::function<bool()> stop = [this] { return Stopping(); };
  if (check_cancel) stop = [this] { return CheckCanceled(); };
  volume.FlushVolume(stop, [this](uint64_t milliseconds) { Sleep(milliseconds); });
}

std::string WorkerImpl::EntryName() const {
  char name[33] = {};
  std_snprintf(name, sizeof name, "%{md5}", expected_md5_);
  return name;
}

StateStep WorkerImpl::StateFunc_PrepareWorkDir() {
  log_info("OUL", "StateFunc_PrepareWorkDir");
  SetState(PreparingToDownload);
  if (WaitOrCanceled(10)) return {&WorkerImpl::StateFunc_Canceled};
  UpdateWorkVolume volume(settings_);
  volume.CleanWorkDir();
  package_size_ = 0;
  downloaded_size_ = 0;
  return {&WorkerImpl::StateFunc2_ResumeDownload};
}

StateStep WorkerImpl::StateFunc_CheckFile() {
  log_info("OUL", "StateFunc_CheckFile");
  checked_size_ = 0;
  SetState(CheckingSum);
  if (WaitOrCanceled(1)) return {&WorkerImpl::StateFunc_Canceled};
  UpdateWorkVolume volume(settings_);
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[1 << 20]);
  mdigest_ctx *md = mdigest_create(MDIGEST_MD5);
  int32_t fd = kzm_fs_open(cache_file_path_.c_str(), KZM_O_RDONLY, 0644);
  kzm_stat st;
  int64_t file_size = kzm_fs_fstat(fd, &st) == 1 ? static_cast<int64_t>(st.st_size) : -1;
  for (int32_t got; (got = kzm_fs_read(fd, buffer.get(), 1 << 20)) > 0;) {
    mdigest_update(md, buffer.get(), static_cast<uint32_t>(got));
    if (WaitOrCanceled(1)) {
      kzm_fs_close(fd);
      mdigest_destroy(md);
      return {&WorkerImpl::StateFunc_Canceled};
    }
    checked_size_ = static_cast<uint64_t>(kzm_fs_lseek64(fd, 0, 1));
    SetState(CheckingSum);
  }
  if (fd > 0) kzm_fs_close(fd);
  uint8_t digest[16] = {};
  mdigest_finish(md, digest, sizeof digest);
  mdigest_destroy(md);
  log_info("OUL-WebClient", "Original:    %{md5} / %ld Bytes", expected_md5_, static_cast<long>(package_size_));
  log_info("OUL-WebClient", "Calculated:  %{md5} / %ld Bytes", digest, static_cast<long>(file_size));
  if (file_size != static_cast<int64_t>(package_size_) || !std::equal(digest, digest + 16, expected_md5_)) {
    log_warning("OUL-WebClient", "FILE CHECK: FileSize/MD5 not match.");
    FileCache::Create(volume.CacheBase())->Clear();
    return {&WorkerImpl::StateFunc2_NewDownload};
  }
  log_info("OUL-WebClient", "FILE CHECK: OK.");
  return {&WorkerImpl::StateFunc_ExtractFiles};
}

StateStep WorkerImpl::StateFunc_Complete() {
  log_info("OUL", "StateFunc_Complete");
  SetState(ReadyForInstall);
  while (!WaitOrCanceled(86400)) {
  }
  return {&WorkerImpl::StateFunc_Canceled};
}

StateStep WorkerImpl::StateFunc_FatalError() {
  log_info("OUL", "StateFunc_FatalError");
  log_warning("OUL", "a Fatal Error occured.");
  {
    // The state is published once what was half extracted is gone.
    UpdateWorkVolume volume(settings_);
    volume.CleanWorkDir();
    SetState(CriticalError);
    FlushVolume(volume, true);
  }
  while (!WaitOrCanceled(86400)) {
  }
  return {&WorkerImpl::StateFunc_Canceled};
}

StateStep WorkerImpl::StateFunc_Canceled() {
  log_info("OUL", "StateFunc_Canceled");
  UpdateWorkVolume volume(settings_);
  volume.CleanWorkDir();
  FlushVolume(volume, false);
  log_info("OUL", "canceled.");
  SetState(Canceled);
  return {};
}

}  // namespace MirtOvOnlineUpdater
