// The two download states. A cached package file is resumed block by
// block: the server's copy of the header must equal the cached one, every
// cached block is verified against it, and only runs of bad blocks are
// fetched with range requests. Without a usable cache, or when the server
// cannot serve ranges, the whole file is fetched again.
#include <algorithm>
#include <memory>

#include "cpk-file-stream.h"
#include "download-range.h"
#include "download-worker.h"
#include "file-cache.h"
#include "kzm-fs.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "update-work-volume.h"

namespace MirtOvOnlineUpdater {

using WebRequest::HttpRequestResult;

struct WorkerImpl::DownloadRetry {
  std::string url;
  int count = 0;
  bool header_verified = false;

  // A failed status counts unless the server said it was busy (5xx).
  void Count(HttpRequestResult result, int32_t status) {
    if (result == HttpRequestResult::Failed_HttpStatusNotOk && status / 100 != 5) ++count;
  }
};

namespace {

constexpr int kRetryLimit = 5;
constexpr uint32_t kRetryPauseSeconds = 300;

}  // namespace

// True when canceled. Waits out the retry limit until the URL changes.
bool WorkerImpl::DownloadPreamble(DownloadRetry &retry) {
  for (;;) {
    std::string url = GetUrl();
    if (url != retry.url) {
      retry.url = url;
      retry.count = 0;
      retry.header_verified = false;
      log_info("OUL", "URL changed -> %s", url.c_str());
    }
    if (WaitOrCanceled(1)) return true;
    if (retry.count < kRetryLimit) return false;
    log_info("OUL", "Download retry count limit. Waiting for new url.");
    SetState(DownloadFailed);
  }
}

StateStep WorkerImpl::StateFunc2_ResumeDownload() {
  log_info("OUL", "StateFunc2_ResumeDownload");
  UpdateWorkVolume volume(settings_);
  while (GetUrl().empty()) {
    log_info("OUL", "Waiting url...");
    if (WaitOrCanceled(1)) return {&WorkerImpl::StateFunc_Canceled};
  }
  log_info("OUL", "Checking previous cache...");
  cache_file_path_ = FileCache::Create(volume.CacheBase())->FindEntry(EntryName());
  if (cache_file_path_.empty()) {
    log_info("OUL", "No previous cache is available.");
    return {&WorkerImpl::StateFunc2_NewDownload};
  }
  std::shared_ptr<CpkFileStream> package = CpkFileStream::Open(cache_file_path_);
  if (!package) {
    log_info("OUL", "Cache header is not valid format.");
    return {&WorkerImpl::StateFunc2_NewDownload};
  }
  std::string cached_head(package->GetHeaderSize(), '\0');
  package->Seek(0);
  if (package->Read(cached_head.data(), static_cast<uint32_t>(cached_head.size())) !=
      static_cast<int32_t>(cached_head.size())) {
    log_info("OUL", "Cache I/O ERROR.");
    return {&WorkerImpl::StateFunc2_NewDownload};
  }
  package_size_ = package->GetTotalSize();
  downloaded_size_ = 0;
  log_info("OUL", "Previous cache loaded. Package size = %ld", static_cast<long>(package_size_));
  StateStep next = ResumeBlocks(*package, cached_head);
  if (next.next) return next;
  downloaded_size_ = package_size_;
  return {&WorkerImpl::StateFunc_CheckFile};
}

StateStep WorkerImpl::ResumeBlocks(CpkFileStream &package, const std::string &cached_head) {
  DownloadRetry retry;
  retry.url = GetUrl();
  uint64_t next_block = 0;
  while (next_block < package.GetBlockCount()) {
    if (DownloadPreamble(retry)) return {&WorkerImpl::StateFunc_Canceled};
    StateStep next = retry.header_verified ? FetchBlocks(retry, package, &next_block)
                                           : VerifyServerHead(retry, cached_head);
    if (next.next) return next;
  }
  return {};
}

StateStep WorkerImpl::VerifyServerHead(DownloadRetry &retry, const std::string &cached_head) {
  log_info("OUL", "Downloading head of file...");
  const uint64_t head_size = cached_head.size();
  int32_t status = 0;
  bool impossible = false;
  std::string received;
  auto on_header = [&](const RangeAnswer &answer) {
    status = answer.status;
    if (status == 200) {
      log_warning("OUL-WebClient", "Server not support resume download...");
      impossible = true;
    } else if (status != 206) {
      return;
    }
    if (answer.content_length != head_size) {
      log_warning("OUL-WebClient", "Downloaded size error. expected=%ld responded=%ld.", static_cast<long>(head_size),
                  static_cast<long>(answer.content_length.value_or(0)));
      impossible = true;
    }
    if (!answer.total_size || *answer.total_size != package_size_) {
      log_warning("OUL-WebClient", "File size not match.  expected=%ld responded=%ld.",
                  static_cast<long>(package_size_), static_cast<long>(answer.total_size.value_or(0)));
      impossible = true;
    }
  };
  auto on_body = [&](const void *bytes, size_t count) -> size_t {
    if (status != 200 && status != 206) return 0;
    received.append(static_cast<const char *>(bytes), count);
    return count;
  };
  auto canceled = [&] { return CheckCanceled() || impossible || received.size() > head_size; };
  HttpRequestResult result = DownloadRange(retry.url, 0, head_size, on_header, on_body, canceled);
  if (result == HttpRequestResult::Ok && status == 206 && received == cached_head) {
    log_info("OUL-WebClient", "Download ok.");
    log_info("OUL", "Cache head is good. Starting resume download...");
    retry.header_verified = true;
    return {};
  }
  log_warning("OUL-WebClient", "Download not completed.");
  retry.Count(result, status);
  if (result == HttpRequestResult::Ok) {
    log_warning("OUL-WebClient", "Server not support resume download...");
    impossible = true;
  }
  if (impossible) log_warning("OUL", "Need to download whole file.");
  SetState(WaitingRetry);
  if (WaitOrCanceled(kRetryPauseSeconds)) return {&WorkerImpl::StateFunc_Canceled};
  return impossible ? StateStep{&WorkerImpl::StateFunc2_NewDownload} : StateStep{};
}

StateStep WorkerImpl::FetchBlocks(DownloadRetry &retry, CpkFileStream &package, uint64_t *next_block) {
  const uint64_t first = *next_block, count = package.GetBlockCount();
  package.SeekToBlock(first);
  downloaded_size_ = static_cast<uint64_t>(package.Tell());
  SetState(Downloading);
  if (package.VerifyBlock(first)) {
    ++*next_block;
    return WaitOrCanceled(1) ? StateStep{&WorkerImpl::StateFunc_Canceled} : StateStep{};
  }
  uint64_t valid = first + 1;
  for (; valid < count; ++valid) {
    if (package.VerifyBlock(valid)) {
      log_info("OUL", "block[%d/%ld] is completed.", static_cast<int>(valid), static_cast<long>(count));
      break;
    }
    if (WaitOrCanceled(1)) return {&WorkerImpl::StateFunc_Canceled};
  }
  if (WaitOrCanceled(1)) return {&WorkerImpl::StateFunc_Canceled};
  uint64_t size = valid < count ? package.GetBlockSize() * (valid - first)
                                : package.GetDataSize() - first * package.GetBlockSize();
  log_info("OUL", "Download blocks [%ld->%ld). Download Size = %ld bytes.", static_cast<long>(first),
           static_cast<long>(valid), static_cast<long>(size));
  auto position = static_cast<uint64_t>(package.Tell());
  int32_t status = 0;
  uint64_t remaining = size;
  bool header_failed = false, write_failed = false;
  auto on_header = [&](const RangeAnswer &answer) {
    status = answer.status;
    if (status == 200 || answer.content_length != size || answer.total_size != package_size_) header_failed = true;
  };
  auto on_body = [&](const void *bytes, size_t length) -> size_t {
    if (status != 206) return 0;
    auto write = [&](const void *chunk, uint32_t count) { return package.Write(chunk, count); };
    return StoreChunk(write, false, bytes, length, &remaining, &write_failed);
  };
  auto canceled = [&] { return CheckCanceled() || header_failed || write_failed; };
  HttpRequestResult result = DownloadRange(retry.url, position, position + size, on_header, on_body, canceled);
  if (result == HttpRequestResult::Ok && status == 206 && remaining == 0) {
    log_info("OUL-WebClient", "Download ok.");
    *next_block = valid + 1;
    return {};
  }
  log_warning("OUL-WebClient", "Download not completed.");
  retry.Count(result, status);
  if (header_failed) log_warning("OUL", "File data is not match with cache. Need to download whole file.");
  SetState(WaitingRetry);
  if (WaitOrCanceled(kRetryPauseSeconds)) return {&WorkerImpl::StateFunc_Canceled};
  return header_failed ? StateStep{&WorkerImpl::StateFunc2_NewDownload} : StateStep{};
}

// Body bytes beyond what is still expected are dropped.
size_t WorkerImpl::StoreChunk(const std::function<int32_t(const void *, uint32_t)> &write, bool whole_file,
                              const void *bytes, size_t length, uint64_t *remaining, bool *write_failed) {
  auto take = static_cast<uint32_t>(std::min<uint64_t>(*remaining, length));
  int32_t written = write(bytes, take);
  if (written != static_cast<int32_t>(take)) {
    if (whole_file)
      log_warning("OUL-WebClient", "I/O Error Failed to write cache file. error=0x%08x", static_cast<unsigned>(written));
    else
      log_warning("OUL-WebClient", "Failed to WRITE cache file!!! = %08x", static_cast<unsigned>(written));
    *write_failed = true;
    return 0;
  }
  *remaining -= take;
  downloaded_size_ += take;
  SetState(Downloading);
  return take;
}

StateStep WorkerImpl::StateFunc2_NewDownload() {
  log_info("OUL", "StateFunc2_NewDownload");
  UpdateWorkVolume volume(settings_);
  log_info("OUL", "Cache is not available. Create new one.");
  cache_file_path_ = FileCache::Create(volume.CacheBase())->CreateEntry(EntryName());
  downloaded_size_ = 0;
  SetState(Downloading);
  DownloadRetry retry;
  retry.url = GetUrl();
  for (;;) {
    if (DownloadPreamble(retry)) return {&WorkerImpl::StateFunc_Canceled};
    StateStep next = NewDownloadRound(retry);
    if (next.next) return next;
  }
}

StateStep WorkerImpl::NewDownloadRound(DownloadRetry &retry) {
  int32_t fd = kzm_fs_open(cache_file_path_.c_str(), KZM_O_RDWR | KZM_O_CREAT | KZM_O_TRUNC, 0644);
  int32_t status = 0;
  uint64_t remaining = 0;
  bool write_failed = false;
  auto on_header = [&](const RangeAnswer &answer) {
    status = answer.status;
    remaining = answer.content_length.value_or(0);
    package_size_ = remaining;
  };
  auto on_body = [&](const void *bytes, size_t length) -> size_t {
    if (status != 200) return 0;
    auto write = [&](const void *chunk, uint32_t count) { return kzm_fs_write(fd, chunk, count); };
    return StoreChunk(write, true, bytes, length, &remaining, &write_failed);
  };
  auto canceled = [&] { return CheckCanceled() || write_failed; };
  HttpRequestResult result = DownloadRange(retry.url, std::nullopt, std::nullopt, on_header, on_body, canceled);
  if (fd > 0) kzm_fs_close(fd);
  if (result == HttpRequestResult::Ok && remaining == 0) {
    log_warning("OUL-WebClient", "Download completed.");
    return {&WorkerImpl::StateFunc_CheckFile};
  }
  log_warning("OUL-WebClient", "Download not completed.");
  SetState(WaitingRetry);
  int counted = retry.count;
  retry.Count(result, status);
  if (WaitOrCanceled(kRetryPauseSeconds)) return {&WorkerImpl::StateFunc_Canceled};
  return retry.count > counted ? StateStep{} : StateStep{&WorkerImpl::StateFunc2_ResumeDownload};
}

}  // namespace MirtOvOnlineUpdater
