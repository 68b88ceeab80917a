// The device boot thread: a state machine, one step a pass with a short
// pause between passes. Only this thread writes the module state; the
// boot scene reads the flags, which are atomic.
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "boot/boot-clock.h"
#include "boot/boot-partner-requests.h"
#include "boot/boot-rows.h"
#include "device-boot.h"
#include "device-buttons.h"
#include "device-card-printer.h"
#include "device-input.h"
#include "device-mirtintr.h"
#include "device-table.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "pwio.h"
#include "wbq.h"

namespace {

const char kNetModule[] = "BootCNNet";
const uint32_t kBootStackSize = 256 * 1024;
const uint32_t kBootPriority = 3;
const int kIoFlags = 16384;
const int kServerTimePasses = 1800;
const int kBackupPasses = 450;
const int kWatchdogMs = 6000;
const int kResultFailed = 3;
const int kChoiceInitialised = 1;

enum {
  kStateStart = 0,
  kStateIoBegin = 1,
  kStateIoWait = 2,
  kStatePartnerStart = 3,
  kStatePartnerPoll = 4,
  kStateServerTime = 5,
  kStateCardReader = 6,
  kStateBackupCheck = 8,
  kStateBackupOffer = 9,
  kStateBackupWait = 10,
  kStateBackupOk = 11,
  kStateAfterBackup = 13,
  kStatePrinter = 15,
  kStateCreditInit = 21,
  kStateCreditWait = 22,
  kStateClock = 23,
  kStateAccessStart = 24,
  kStateAccessWait = 25,
  kStateSucceeded = 28,
  kStateFailed = 29
};

std::atomic<int32_t> g_thread_id{0};
std::atomic<bool> g_running{false};
std::atomic<bool> g_failed{false};
std::atomic<bool> g_active{true};
std::atomic<int> g_state{kStateStart};
std::atomic<bool> g_choice_made{false};
// Every wait of the boot is a pass that comes back; the flag ends the
// thread at its next pass, so a board or a choice that never answers
// cannot hold the shutdown.
std::atomic<bool> g_stop{false};
std::atomic<int64_t> g_passes{0};
// TEST as the main thread last read it: the board's inputs belong to the
// main loop, which samples them once a frame.
std::atomic<bool> g_test_held{false};
std::atomic<int> g_choice{2};
int g_poll_count;
int g_begin_attempts;
int g_io_status;

std::atomic<uint32_t> g_pass_pause{16};
std::atomic<bool> g_backup_check_held{false};
std::atomic<DeviceBootClockFn> g_set_clock{SetRealTimeClock};
std::atomic<DeviceBootExitFn> g_exit_process{_exit};

const char *const kBeginStatusNames[] = {
    "NULL",           "BEGIN",           "NODE_INITIALIZE",   "FIRM_UPDATE_READY",
    "FIRM_UPDATE_BUSY", "FINISHED",      "FINISHED_OK",       "FINISHED_FIRM_UPDATE_OK",
    "ERROR",          "ERROR_FIRM_UPDATE", "ERROR_INIT_DEVICE_TIMEOUT", "ERR_DETAIL",
    "ERR_THREAD_MICMD", "ERR_THREAD_NODE", "ERR_OPEN_PORT",   "ERR_NO_FUNC",
    "ERR_BREAK",      "ERR_CHECK_LINE",  "ERR_INIT_LINE",     "ERR_SET_ID",
    "ERR_SET_ID_NUM_Z", "ERR_SET_ID_NUM_G", "ERR_SET_ID_NUM_L", "ERR_SET_ID_NUM_M",
    "ERR_VERSION_Q",  "ERR_VERSION_LESS", "ERR_GET_VERSION",  "ERR_ENABLE_IO_Q",
    "ERR_ENABLE_IO_LESS", "ERR_ENABLE_IO", "ERR_NODE_TYPE",   "ERR_NODE_READY",
    "ERR_NEED_UPDATE", "ERR_NO_NEED_UPDATE", "ERR_UNKNOWN"};
const int kBeginStatusCount = (int)(sizeof kBeginStatusNames / sizeof kBeginStatusNames[0]);

void Row(int row, int display) { WriteBootRowState(row, display); }

void FailRow(int row, const char *why = nullptr) {
  WriteBootRowState(row, kBootError, why);
  WriteBootRowValue(row, kResultFailed);
}

// A partner board that did not link: the boot goes on only while play is
// allowed.
int AfterPartnerFailure(MirtINTRDevice *partner) {
  Row(kBootRowPartner, kBootError);
  if (partner && partner->IsPlayAllowed()) return kStateServerTime;
  WriteBootRowValue(kBootRowPartner, kResultFailed);
  return kStateFailed;
}

int StepPartnerStart() {
  MirtINTRDevice *partner = GetMirtINTRDevice();
  if (partner && partner->StartLink() == 0) {
    Row(kBootRowPartner, kBootChecking);
    return kStatePartnerPoll;
  }
  return AfterPartnerFailure(partner);
}

int StepPartnerPoll() {
  MirtINTRDevice *partner = GetMirtINTRDevice();
  int result = partner ? partner->PollLink() : 1;
  if (result < 0) return kStatePartnerPoll;
  if (result == 0) {
    Row(kBootRowPartner, kBootOk);
    return kStateServerTime;
  }
  return AfterPartnerFailure(partner);
}

int StepServerTime() {
  MirtINTRDevice *partner = GetMirtINTRDevice();
  if ((partner && partner->GetServerTime() >= 0) || ++g_poll_count > kServerTimePasses) {
    WriteBootRowValue(kBootRowPartner, 0);
    return kStateIoBegin;
  }
  return kStateServerTime;
}

int StepIoBegin() {
  if (g_begin_attempts > 0) {
    FailRow(kBootRowIoBoard);
    log_info(kBootModule, "PWIO ERROR BOOT %d, %x", g_begin_attempts, kIoFlags);
    return kStateFailed;
  }
  if (pw_io_begin(2, "1.50.0", &g_io_status, kIoFlags, 0, 57600, 0)) {
    Row(kBootRowIoBoard, kBootChecking);
    log_info(kBootModule, "PWIO BEGIN %d, %x", g_begin_attempts, kIoFlags);
    return kStateIoWait;
  }
  log_info(kBootModule, "PWIO ERROR BOOT %d, %x", g_begin_attempts, kIoFlags);
  ++g_begin_attempts;
  return kStateIoBegin;
}

int StepIoWait() {
  if (pw_io_is_active2(1, &g_io_status, 0)) {
    log_info(kBootModule, "PWIO ACTIVE %d, %x", g_io_status, kIoFlags);
    pw_io_set_soft_watch_dog(0, 0);
    pw_io_jrma_set_watchdog_time(kWatchdogMs);
    bool got = pw_io_begin_get_status(kIoFlags, 0);
    log_info(kBootModule, "PWIO BEGIN GET STATUS %s", got ? "succeed" : "failed");
    Row(kBootRowIoBoard, kBootOk);
    WriteBootRowValue(kBootRowIoBoard, 0);
    return kStateCardReader;
  }
  if (g_io_status <= 2) Row(kBootRowIoBoard, kBootChecking);
  if (g_io_status < 8) return kStateIoWait;
  FailRow(kBootRowIoBoard, GetBeginStatusName(g_io_status));
  log_info(kBootModule, "PWIO ERROR WAIT %d, %x, %d", g_begin_attempts, kIoFlags, g_io_status);
  return kStateFailed;
}

int StepBackupCheck() {
  Row(kBootRowBackup, kBootChecking);
  if (g_test_held) return kStateBackupOffer;
  if (g_backup_check_held) return kStateBackupCheck;
  return ++g_poll_count > kBackupPasses ? kStateBackupOk : kStateBackupCheck;
}

int StepBackupWait() {
  if (!g_choice_made) return kStateBackupWait;
  Row(kBootRowBackup, g_choice == kChoiceInitialised ? kBootInitialized : kBootInitializeAborted);
  WriteBootRowValue(kBootRowBackup, 0);
  return kStateAfterBackup;
}

int StepCreditInit() {
  Row(kBootRowNetwork, kBootChecking);
  if (wbq_init(0) == 0) return kStateCreditWait;
  FailRow(kBootRowNetwork);
  return kStateFailed;
}

// A clock out of step is set from the server's time and the process ends,
// so the next start runs on the corrected clock; a clock that cannot be
// set leaves the boot going, or every boot would end here again.
int StepClock() {
  MirtINTRDevice *partner = GetMirtINTRDevice();
  int64_t server = partner ? partner->GetServerTime() : -1;
  if (IsSystemClockInSync(server)) return kStateAccessStart;
  if (SetSystemTimeFromServer(server, g_set_clock.load())) {
    log_info(kBootModule, "the clock was set from the server time %lld, restarting", (long long)server);
    g_exit_process.load()(0);
  }
  return kStateAccessStart;
}

// The token and its secret are credentials: only their lengths are logged.
int StepAccessWait() {
  int endpoint = PollPartnerEndpointRequest(), token = PollPartnerTokenRequest();
  if (endpoint == kPartnerRequestRunning || token == kPartnerRequestRunning) return kStateAccessWait;
  PartnerAccess access = ReadPartnerAccess();
  log_misc(kNetModule, "endpoint : %s", access.endpoint);
  log_misc(kNetModule, "token length : %d", (int)strnlen(access.token, sizeof access.token));
  log_misc(kNetModule, "secret length : %d", (int)strnlen(access.secret, sizeof access.secret));
  log_misc(kNetModule, "expiration : %ld", (long)access.expiration);
  bool fetched = endpoint == kPartnerRequestDone && token == kPartnerRequestDone;
  Row(kBootRowNetwork, fetched ? kBootOk : kBootError);
  WriteBootRowValue(kBootRowNetwork, 0);
  return kStateSucceeded;
}

// One pass: the next state.
int Step(int state) {
  switch (state) {
    case kStateStart: g_poll_count = 0; return kStatePartnerStart;
    case kStatePartnerStart: return StepPartnerStart();
    case kStatePartnerPoll: return StepPartnerPoll();
    case kStateServerTime: return StepServerTime();
    case kStateIoBegin: return StepIoBegin();
    case kStateIoWait: return StepIoWait();
    case kStateCardReader:
      g_poll_count = 0;
      pw_io_vrdq_cardunit_init(1);
      return kStateBackupCheck;
    case kStateBackupCheck: return StepBackupCheck();
    case kStateBackupOffer: Row(kBootRowBackup, kBootBackupComplete); return kStateBackupWait;
    case kStateBackupWait: return StepBackupWait();
    case kStateBackupOk:
      Row(kBootRowBackup, kBootOk);
      WriteBootRowValue(kBootRowBackup, 0);
      return kStateAfterBackup;
    case kStateAfterBackup: return kStatePrinter;
    case kStatePrinter: CCardPrinterDevice::GetInstance()->StartDriver(); return kStateCreditInit;
    case kStateCreditInit: return StepCreditInit();
    case kStateCreditWait:
      if (wbq_init_wait(nullptr) == 1) return kStateCreditWait;
      g_poll_count = 0;
      return kStateClock;
    case kStateClock: return StepClock();
    case kStateAccessStart:
      StartPartnerEndpointRequest();
      StartPartnerTokenRequest();
      return kStateAccessWait;
    case kStateAccessWait: return StepAccessWait();
    default: return state;
  }
}

intptr_t DeviceBootThread(void *) {
  for (;;) {
    int state = g_state;
    if (state == kStateSucceeded || state == kStateFailed || g_stop) {
      // A stopped boot did not bring the cabinet up.
      g_failed = state != kStateSucceeded;
      g_running = false;
      return 0;
    }
    g_state = Step(state);
    ++g_passes;
    kzm_thread_delay(g_pass_pause);
  }
}

}  // namespace

const char *GetBeginStatusName(int status) {
  if (status < 0 || status >= kBeginStatusCount) return "ERR_UNKNOWN";
  return kBeginStatusNames[status];
}

bool StartDeviceBoot() {
  g_state = kStateStart;
  g_poll_count = 0;
  g_begin_attempts = 0;
  g_io_status = 0;
  g_choice_made = false;
  g_choice = 2;
  g_test_held = false;
  g_stop = false;
  g_passes = 0;
  g_failed = false;
  g_active = true;
  g_running = true;
  CreateIODevices();
  int32_t id = kzm_thread_create(DeviceBootThread, nullptr, kBootStackSize, kBootPriority);
  if (id <= 0) {
    g_running = false;
    return false;
  }
  g_thread_id = id;
  return true;
}

bool IsDeviceBootActive() { return g_active; }
bool IsDeviceBootFailed() { return g_failed; }
bool IsWaitingForBackupChoice() { return g_state == kStateBackupWait; }

void SetBackupInitChoice(int choice) {
  g_choice = choice;
  g_choice_made = true;
}

void JoinDeviceBoot() {
  g_test_held = IsButtonHeld(kInputTest);
  int32_t id = g_thread_id;
  if (id <= 0 || g_running) return;
  if (kzm_thread_join(id, nullptr) != 0) return;
  kzm_thread_destroy(id);
  g_thread_id = 0;
  g_active = false;
}

void StopDeviceBoot() { g_stop = true; }

int64_t GetDeviceBootPasses() { return g_passes; }

void TermDeviceBoot() {
  StopDeviceBoot();
  int32_t id = g_thread_id;
  if (id > 0 && kzm_thread_join(id, nullptr) == 0) {
    kzm_thread_destroy(id);
    g_thread_id = 0;
    g_active = false;
  }
  if (wbq_is_active()) wbq_term();
}

void SetDeviceBootClockHook(DeviceBootClockFn set_clock) {
  g_set_clock = set_clock ? set_clock : SetRealTimeClock;
}

void SetDeviceBootExitHook(DeviceBootExitFn exit_process) {
  g_exit_process = exit_process ? exit_process : _exit;
}

void SetDeviceBootPassPause(uint32_t milliseconds) { g_pass_pause = milliseconds; }

void SetDeviceBootBackupCheckHeld(bool held) { g_backup_check_held = held; }
