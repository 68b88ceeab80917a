// CRomFileChecker over the outside check library, loaded when it is there;
// without it the check fails rather than pass unchecked.
#include <dlfcn.h>

#include "app-rom-check.h"
#include "kzm-log.h"

namespace {

const char kRomCheckModule[] = "ROM CHECK";
const char kLibraryName[] = "libtqx.so";

}  // namespace

CRomFileChecker::CRomFileChecker() = default;

CRomFileChecker::~CRomFileChecker() {
  // The check library's own finish must run before dlclose, since finish_ points into its code.
  Finish();
  if (library_) dlclose(library_);
}

void CRomFileChecker::Init(const char *library_path) {
  // Only the first call counts, even when it failed: a second Init with another path returns at
  // once and leaves the state as it was.
  if (initialized_) return;
  initialized_ = true;
  std::string path = library_path ? library_path : GetModuleFolder() + kLibraryName;
  library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // Each lookup tests library_ first, because a null handle means the default search scope to
  // dlsym, not an error.
  auto init = library_ ? reinterpret_cast<int32_t (*)(int32_t, int32_t)>(dlsym(library_, "bt_fcheck_init"))
                       : nullptr;
  main_ = library_ ? reinterpret_cast<int32_t (*)(bt_fcheck_progress *)>(dlsym(library_, "bt_fcheck_main"))
                   : nullptr;
  finish_ = library_ ? reinterpret_cast<void (*)()>(dlsym(library_, "bt_fcheck_finish")) : nullptr;
  if (!init || !main_ || !finish_) {
    log_warning(kRomCheckModule, "no check library %s", path.c_str());
    // One missing symbol is treated like a missing library; with finish_ cleared, Finish has
    // nothing to call.
    main_ = nullptr;
    finish_ = nullptr;
    state_ = kRomCheckNoLibrary;
    return;
  }
  int32_t result = init(1, 0);
  if (result != BT_FCHECK_DONE) {
    LogFailure(result);
    state_ = kRomCheckFailed;
    return;
  }
  state_ = kRomCheckStarted;
}

void CRomFileChecker::Step() {
  if (state_ != kRomCheckStarted && state_ != kRomCheckRunning) return;
  // The first Step after a good Init only arms the check; main_ runs from the second call on.
  if (!armed_) {
    armed_ = true;
    return;
  }
  int32_t result = main_(&progress_);
  reported_ = true;
  if (result == BT_FCHECK_DONE) {
    state_ = kRomCheckDone;
  } else if (result == BT_FCHECK_RUNNING) {
    state_ = kRomCheckRunning;
  } else {
    state_ = kRomCheckFailed;
    LogFailure(result);
  }
}

void CRomFileChecker::LogFailure(int32_t result) {
  log_warning(kRomCheckModule, "ERROR:%d", result);
  // The platform's formatter reads one length letter: "%lu" is 64 bits here.
  log_warning(kRomCheckModule, "TOTAL SIZE:%lu", (unsigned long)progress_.total_size);
  log_warning(kRomCheckModule, "CHECKED SIZE:%lu", (unsigned long)progress_.checked_size);
  log_warning(kRomCheckModule, "TOTAL FILES:%d", progress_.total_files);
  log_warning(kRomCheckModule, "CHECKED FILES:%d", progress_.checked_files);
  log_warning(kRomCheckModule, "BROKEN FILES:%d", progress_.broken_files);
  log_warning(kRomCheckModule, "FILENAME:%s", progress_.file_name);
}

// True from a good Init, through the arming Step, until main_ returns something other than
// BT_FCHECK_RUNNING.
bool CRomFileChecker::IsInProgress() const {
  return (state_ == kRomCheckStarted || state_ == kRomCheckRunning) &&
         (state_ == kRomCheckRunning || !reported_);
}

void CRomFileChecker::Finish() {
  if (finish_ && (state_ != kRomCheckIdle)) finish_();
  // Clearing the pointer makes a second call do nothing, so the destructor can come here again
  // after an owner already has.
  finish_ = nullptr;
}

bool CRomFileChecker::IsSuccess() const {
  // Done alone is not enough: 10 of 10 files checked with 1 broken still gives false.
  return state_ == kRomCheckDone && reported_ && progress_.checked_size == progress_.total_size &&
         progress_.checked_files == progress_.total_files && progress_.broken_files == 0;
}
