// The printer library's binding and the status the work thread keeps. The
// library answers slowly, so the calls run outside the mutex and only
// their results are stored under it.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "device-card-printer.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "printer/printer-library.h"

namespace {

using namespace printer_library;

const char kDriverModule[] = "PrinterDriverDriver";
const char *const kFunctionNames[] = {
    "CPUXInit",           "CPUXSearchPrinters", "CPU9CheckPrinter",
    "CPUASendImagePrint", "CPU9CheckPaperRemain", "CPU9GetTotalPrintCount",
    "CPU9GetFWInfo",      "CPU9GetMediaType",   "CPU9GetTempInfo"};
const uint32_t kWorkStackSize = 256 * 1024;
const uint32_t kWorkPriority = 4;
const int kPauseStepMs = 20;
const int kMediaTypeMark = 0x48;
const int kMediaCode = 1014;
const int kNoPrinterCode = 100;

std::mutex g_driver_name_mutex;
std::string g_driver_name = "libcpusbxpkm.so";

// Milliseconds of a monotonic clock, in 32 bits: it wraps.
uint32_t NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (uint32_t)((uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u);
}

// Codes after which the printer must be searched again.
bool NeedsSearch(int code) { return code == 1 || code == 100 || code == 101 || code == 1500; }

}  // namespace

void CCardPrinterDevice::SetDriverName(const char *name) {
  std::lock_guard<std::mutex> hold(g_driver_name_mutex);
  g_driver_name = name ? name : "";
}

CCardPrinterDevice::~CCardPrinterDevice() { Term(); }

bool CCardPrinterDevice::Init() {
  CIODeviceBase::Init();
  Start();
  return ResetTestMode();
}

bool CCardPrinterDevice::ResetTestMode() {
  std::lock_guard<std::mutex> hold(mutex_);
  test_mode_ = false;
  return true;
}

void CCardPrinterDevice::EnterTestMode() {
  std::lock_guard<std::mutex> hold(mutex_);
  test_mode_ = true;
}

void CCardPrinterDevice::LeaveTestMode() {
  std::lock_guard<std::mutex> hold(mutex_);
  test_mode_ = false;
}

void CCardPrinterDevice::Term() {
  if (work_thread_ > 0) {
    stop_ = true;
    kzm_thread_join(work_thread_, nullptr);
    kzm_thread_destroy(work_thread_);
    work_thread_ = 0;
    stop_ = false;
  }
  // The next start binds the library afresh.
  std::lock_guard<std::mutex> hold(mutex_);
  if (library_) dlclose(library_);
  library_ = nullptr;
  driver_loaded_ = false;
  CIODeviceBase::Term();
}

bool CCardPrinterDevice::LoadPrinterDriver() {
  std::string name;
  {
    std::lock_guard<std::mutex> hold(g_driver_name_mutex);
    name = g_driver_name;
  }
  std::lock_guard<std::mutex> hold(mutex_);
  if (driver_loaded_) return true;
  if (!library_) library_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    log_warning(kDriverModule, "LoadModule(%s) FAILED", name.c_str());
    return false;
  }
  for (const char *function : kFunctionNames) {
    if (!dlsym(library_, function)) {
      log_warning(kDriverModule, "GetProcAddress(%s) FAILED", function);
      return false;
    }
  }
  Find<InitFn>(library_, "CPUXInit")();
  driver_loaded_ = true;
  return true;
}

bool CCardPrinterDevice::StartDriver() {
  LoadPrinterDriver();
  PollPrinterStatus(0);
  if (work_thread_ <= 0) {
    int32_t thread = kzm_thread_create(WorkThreadEntry, this, kWorkStackSize, kWorkPriority);
    if (thread > 0) work_thread_ = thread;
    else log_warning(kDriverModule, "cannot start the printer's work thread");
  }
  // The table has marked the device already; the boot thread only reads
  // the flag the main thread's Update reads too.
  if (!IsInitialized()) CIODeviceBase::Init();
  std::lock_guard<std::mutex> hold(mutex_);
  return !IsPrinterErrorCode(ErrorCodeLocked()) && printer_count_ > 0;
}

intptr_t CCardPrinterDevice::WorkThreadEntry(void *device) {
  static_cast<CCardPrinterDevice *>(device)->PrinterWorkLoop();
  return 0;
}

void CCardPrinterDevice::PrinterWorkLoop() {
  while (!stop_) {
    uint32_t now = NowMs();
    bool enabled, due;
    int code;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if (now < last_poll_time_) last_poll_time_ = now;
      due = now - last_poll_time_ >= poll_interval_ || poll_requested_;
      enabled = printer_enabled_;
      code = ErrorCodeLocked();
    }
    if (due) {
      if (enabled) PollPrinterStatus(NeedsSearch(code) ? 0 : 2);
      poll_requested_ = false;
      std::lock_guard<std::mutex> hold(mutex_);
      last_poll_time_ = now;
    }
    // The turn's pause, cut short by a stop.
    for (int waited = 0; waited < 1000 && !stop_; waited += kPauseStepMs)
      kzm_thread_delay(kPauseStepMs);
  }
}

// One step's call and what it stores; the step's result code.
int CCardPrinterDevice::PollStep(int step) {
  uint8_t printer[12];
  bool loaded;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    memcpy(printer, printer_id_, sizeof printer);
    loaded = driver_loaded_;
  }
  if (!loaded) return kNoPrinterCode;
  switch (step) {
    case 0: {
      uint8_t list[12] = {};
      int count = 0, found = 0;
      int result = Find<SearchFn>(library_, "CPUXSearchPrinters")(list, 12, &count, &found);
      std::lock_guard<std::mutex> hold(mutex_);
      if (!IsPrinterErrorCode(result) && count > 0) memcpy(printer_id_, list, sizeof list);
      printer_count_ = IsPrinterErrorCode(result) ? 0 : found;
      return result;
    }
    case 1: {
      uint8_t info[18] = {};
      int result = Find<RecordFn>(library_, "CPU9GetFWInfo")(info, printer);
      std::lock_guard<std::mutex> hold(mutex_);
      memcpy(firmware_info_, info, sizeof info);
      if (!IsPrinterErrorCode(result))
        snprintf(firmware_text_, sizeof firmware_text_, "%.6s.%.6s.%.6s", (const char *)info,
                 (const char *)info + 6, (const char *)info + 12);
      return result;
    }
    case 2: {
      uint8_t status[16] = {};
      int result = Find<RecordFn>(library_, "CPU9CheckPrinter")(status, printer);
      std::lock_guard<std::mutex> hold(mutex_);
      memcpy(printer_status_, status, sizeof status);
      return result;
    }
    case 3: {
      uint16_t remain = 0;
      int result = Find<PaperFn>(library_, "CPU9CheckPaperRemain")(&remain, printer);
      if (IsPrinterErrorCode(result)) {
        std::lock_guard<std::mutex> hold(mutex_);
        paper_remain_ = -1;
        return result;
      }
      uint8_t media[8] = {};
      int media_result = Find<RecordFn>(library_, "CPU9GetMediaType")(media, printer);
      std::lock_guard<std::mutex> hold(mutex_);
      paper_remain_ = remain;
      if (NormalizePrinterCode(media_result) == kMediaCode) {
        sticky_media_code_ = kMediaCode;
      } else if (!IsPrinterErrorCode(media_result)) {
        sticky_media_code_ = 0;
        if (media[3] == kMediaTypeMark) memcpy(media_info_, media, sizeof media_info_);
      }
      return media_result;
    }
    default: {
      int32_t total = 0;
      int result = Find<CountFn>(library_, "CPU9GetTotalPrintCount")(&total, printer);
      std::lock_guard<std::mutex> hold(mutex_);
      total_prints_ = IsPrinterErrorCode(result) ? -1 : total;
      return result;
    }
  }
}

void CCardPrinterDevice::PollPrinterStatus(int from_step) {
  int result = kNoPrinterCode;
  for (int step = from_step; step <= 4; ++step) {
    result = PollStep(step);
    if (IsPrinterErrorCode(result)) break;
  }
  std::lock_guard<std::mutex> hold(mutex_);
  int code = NormalizePrinterCode(result);
  if (code != last_code_ && IsPrinterErrorCode(code)) pending_error_ = code;
  last_code_ = code;
}
