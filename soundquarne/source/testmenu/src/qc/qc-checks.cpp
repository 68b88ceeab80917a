// CQCTestMenuScene: the checks that run every 60 frames (the LCD monitor,
// the card reader's link, the network) and the printer's, every 30 frames
// or, in REGULAR ACCESS, every 10800 while the printer answers without
// error. A printer error is retried every 30 frames; five failing checks
// in a row count one failed check. The fresh keep-alive test of a counter
// clear waits, a frame at a time, for the test under way to end.
#include <cstring>
#include <ctime>

#include "device-card-printer.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamehelper-genesis.h"
#include "gamehelper-printed-cards.h"
#include "kzm-log.h"
#include "pwio.h"
#include "qc/qc-menu.h"
#include "testmenu-serial.h"

namespace {

constexpr int kReaderUnit = 1;
constexpr int kKeepAliveTimeoutMs = 1000;
constexpr int32_t kErrorsForRed = 3;
constexpr int32_t kReapplyEnableCode = 1018;
constexpr int32_t kPrinterReady = 1;
constexpr int32_t kPrintKind = 3;
constexpr float kOvercoat = 0.75f;
// The printing modes' seconds between test cards.
constexpr int64_t kSequentialPrintSeconds = 5;
constexpr int64_t kRegularPrintSeconds = 180;
enum { kModeSequentialAccess, kModeRegularAccess, kModeSequentialPrint, kModeRegularPrint };

}  // namespace

void CQCTestMenuScene::RunChecks() {
  if (keepalive_draining_) DrainKeepAlive();
  if (frame_ % kQcCheckFrames == 0) {
    CheckMonitor();
    CheckCardLink();
    CheckNetwork();
  }
  bool slow = printer_mode_ == kModeRegularAccess && printer_retry_ == 0;
  if (frame_ % (slow ? kQcPrinterSlowFrames : kQcPrinterFrames) == 0) CheckPrinter();
}

void CQCTestMenuScene::CheckMonitor() {
  if (WriteSerialPort1(kQcMonitorQuestion) == 0) {
    char answer[kSerialReadMax + 1];
    ReadSerialPort1(answer);
    if (std::strcmp(answer, kQcMonitorAnswer) == 0) ++monitor_answers_;
  }
  ++monitor_questions_;
}

void CQCTestMenuScene::CheckCardLink() {
  uint8_t detail[PW_IO_VRDQ_KEEP_ALIVE_SIZE];
  if (pw_io_vrdq_get_keep_alive_error(kReaderUnit, detail, frame_)) {
    ++card_errors_;
  } else {
    ++card_ok_;
    if (card_errors_ < kErrorsForRed) card_errors_ = 0;
  }
  pw_io_vrdq_send_keep_alive_packet(kReaderUnit, kKeepAliveTimeoutMs);
  ++card_sent_;
}

// While a test is under way the sample counts the last stored result. The
// samples of a counter clear start with its fresh test: one that the clear
// still waits out is neither taken nor counted.
void CQCTestMenuScene::CheckNetwork() {
  if (keepalive_draining_) return;
  uint8_t buffer[kQcKeepAliveSize];
  std::memcpy(buffer, keepalive_, sizeof buffer);
  log_info("APP", "wbq_keepalive_test_request_wait start");
  int32_t answer = wbq_keepalive_test_request_wait(buffer);
  log_info("APP", "wbq_keepalive_test_request_wait end");
  if (answer == WBQ_WAIT_DONE) {
    std::memcpy(keepalive_, buffer, sizeof keepalive_);
    log_info("APP", "wbq_keepalive_test_request start");
    wbq_keepalive_test_request(0);
    log_info("APP", "wbq_keepalive_test_request end");
  }
  if (IsQcKeepAliveConnected(keepalive_))
    ++net_connected_;
  else
    ++net_disconnected_;
}

void CQCTestMenuScene::DrainKeepAlive() {
  if (RestartKeepAliveTestWhenIdle()) keepalive_draining_ = false;
}

void CQCTestMenuScene::CheckPrinter() {
  CCardPrinterDevice *printer = CCardPrinterDevice::GetInstance();
  printer->RequestStatusPoll();
  int32_t code = printer->GetErrorCode();
  if (code == kReapplyEnableCode) {
    if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
      settings->GetPrinterSettings()->Apply();
    code = printer->GetErrorCode();
  }
  if (code == 0) {
    ++printer_ok_;
    ++printer_done_;
    printer_retry_ = 0;
  } else if (++printer_retry_ >= kQcPrinterRetries) {
    ++printer_done_;
    printer_retry_ = 0;
  }
  printer_code_ = code;
  printer_state_ = printer->GetState();
  if (printer_mode_ != kModeSequentialPrint && printer_mode_ != kModeRegularPrint) return;
  int64_t every = printer_mode_ == kModeSequentialPrint ? kSequentialPrintSeconds : kRegularPrintSeconds;
  int64_t now = (int64_t)std::time(nullptr);
  if (now - last_print_time_ < every || printer_state_ != kPrinterReady) return;
  PrintTestCard();
  int32_t count = GetGeneratorCardCount();
  print_pattern_ = count > 0 ? (print_pattern_ + 1) % count : 0;
  last_print_time_ = now;
}

void CQCTestMenuScene::PrintTestCard() {
  if (print_pattern_ < 0 || print_pattern_ >= GetGeneratorCardCount()) return;
  AddRandomRealGeneratorCard(kOvercoat);
  ResetRealGeneratorSlotsOf(kPrintKind);
  MarkRealGeneratorSeen(kPrintKind);
}
