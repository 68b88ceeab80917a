// The checks of the game's files: the data-store checker over its file
// list, the data-file checker over the outside check library, the module
// file's presence and the ROM-check store's date.
#ifndef APP_ROM_CHECK_H
#define APP_ROM_CHECK_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app-data-list.h"
#include "kzm-property.h"
#include "kzmx-thread.h"
#include "tqx.h"

enum DataStoreCheckState {
  kDataStoreIdle = 0,
  kDataStoreRunning = 1,
  kDataStoreGood = 2,
  kDataStoreBad = 3,
  kDataStoreAborted = 4
};

class CExtDrmFSChecker {
 public:
  // Loads "<root>/__metadata.metatxt"; IsLoaded tells whether it read.
  explicit CExtDrmFSChecker(const std::string &root);
  ~CExtDrmFSChecker();  // aborts a running check
  CExtDrmFSChecker(const CExtDrmFSChecker &) = delete;
  CExtDrmFSChecker &operator=(const CExtDrmFSChecker &) = delete;

  bool IsLoaded() const { return loaded_; }
  // Mode 1 checks the size and SHA-1 of every listed file on a thread of
  // its own; without a list the state is bad at once.
  void Start(int32_t mode);
  // Stops the thread: waits up to 1000 times 10 ms for it.
  void Abort();
  uint64_t GetTotalBytes() const { return total_; }
  uint64_t GetCheckedBytes() const { return checked_.load(); }
  int32_t GetState() const { return state_.load(); }
  // The first bad file's path, once the state is bad.
  std::string GetBadFile() const;

 private:
  void Run();

  std::string root_;
  std::vector<DataListEntry> entries_;
  bool loaded_ = false;
  uint64_t total_ = 0;
  std::atomic<uint64_t> checked_{0};
  std::atomic<int32_t> state_{kDataStoreIdle};
  std::atomic<bool> stop_{false};
  std::atomic<int32_t> bad_index_{-1};
  KzmX::KzmThread thread_;
};

enum RomFileCheckState {
  kRomCheckIdle = 0,
  kRomCheckStarted = 1,
  kRomCheckRunning = 2,
  kRomCheckDone = 3,
  kRomCheckFailed = 4,
  kRomCheckNoLibrary = 5
};

class CRomFileChecker {
 public:
  CRomFileChecker();
  ~CRomFileChecker();
  CRomFileChecker(const CRomFileChecker &) = delete;
  CRomFileChecker &operator=(const CRomFileChecker &) = delete;

  // Once: loads the check library (path, or "libtqx.so" beside the module)
  // and starts it.
  void Init(const char *library_path = nullptr);
  // The first call arms; each later one runs the library once.
  void Step();
  uint64_t GetTotal() const { return reported_ ? progress_.total_size : 1; }
  uint64_t GetChecked() const { return reported_ ? progress_.checked_size : 0; }
  bool IsInProgress() const;
  void Finish();
  bool IsSuccess() const;
  int32_t GetState() const { return state_; }

 private:
  void LogFailure(int32_t result);

  void *library_ = nullptr;
  int32_t (*main_)(bt_fcheck_progress *) = nullptr;
  void (*finish_)() = nullptr;
  bt_fcheck_progress progress_{};
  int32_t state_ = kRomCheckIdle;
  bool initialized_ = false, armed_ = false, reported_ = false;
};

// True when the module's own file is not in a "modules" folder or does
// not open for reading; decided once, at the first call.
bool IsModuleFileMissing();
// The module file's folder with a trailing '/', or "".
std::string GetModuleFolder();

// "romcheck/date" of a ROM-check store document as a 32-bit number from
// any numeric node type: 0, or a negative code when it is missing or not
// a number (a missing one logs "PROPERTY NODE not found. path=%s").
int32_t ReadRomCheckDate(property document, int32_t *value);

#endif
