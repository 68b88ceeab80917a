// CExtDrmFSChecker: one thread walks the list; the first bad file ends the
// walk, as one bad file fails the store.
#include "app-rom-check.h"
#include "kzm-log.h"
#include "kzm-thread.h"

namespace {

const char kStoreCheckModule[] = "ROM CHECK";
const int32_t kAbortWaits = 1000;
const int32_t kAbortWaitMs = 10;

}  // namespace

CExtDrmFSChecker::CExtDrmFSChecker(const std::string &root) : root_(root) {
  std::string error;
  loaded_ = ReadDataList(root_, &entries_, &error);
  if (!loaded_) log_warning(kStoreCheckModule, "%s", error.c_str());
  for (const DataListEntry &entry : entries_) total_ += entry.size;
}

CExtDrmFSChecker::~CExtDrmFSChecker() {
  Abort();
  thread_.Join();
}

void CExtDrmFSChecker::Start(int32_t mode) {
  if (state_.load() == kDataStoreRunning) return;
  if (!loaded_ || mode != 1) {
    state_ = kDataStoreBad;
    return;
  }
  thread_.Join();
  checked_ = 0;
  stop_ = false;
  bad_index_ = -1;
  state_ = kDataStoreRunning;
  thread_ = KzmX::KzmThread([this] { Run(); }, 2, 0x100000);
  if (thread_.Start() < 0) state_ = kDataStoreBad;
}

void CExtDrmFSChecker::Run() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    DataFileVerdict verdict = CheckDataFile(root_, entries_[i], &checked_, &stop_);
    if (verdict == kDataFileStopped || stop_.load()) {
      state_ = kDataStoreAborted;
      return;
    }
    if (verdict == kDataFileBad) {
      bad_index_ = (int32_t)i;
      log_warning(kStoreCheckModule, "bad file: %s", entries_[i].path.c_str());
      state_ = kDataStoreBad;
      return;
    }
  }
  state_ = kDataStoreGood;
}

void CExtDrmFSChecker::Abort() {
  if (state_.load() != kDataStoreRunning) return;
  stop_ = true;
  for (int32_t i = 0; i < kAbortWaits && state_.load() == kDataStoreRunning; ++i)
    kzm_thread_delay(kAbortWaitMs);
}

std::string CExtDrmFSChecker::GetBadFile() const {
  int32_t index = bad_index_.load();
  return index >= 0 ? entries_[(size_t)index].path : "";
}
