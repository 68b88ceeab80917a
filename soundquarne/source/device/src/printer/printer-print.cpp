// Printing a card and following its progress. The library reports
// progress from its own thread: the callback only stores it under the
// mutex and queues the finished job, which Update hands to the printed
// cards on the main thread.
#include <cstring>

#include "device-card-printer.h"
#include "device-printed-cards.h"
#include "printer/printer-library.h"

namespace {

using namespace printer_library;

const int kRowPitch = kPrintCardWidth * 3;
const int kPanelCount = 31;
const int kPrintKindWithPanelByNumber = 7;
const uint16_t kNoSendPrinter = 73;
const int kChangeCardKind = 4;  // the printed cards' kind the printer adds

// 0x101, 0x101, 0x102, ... 0x11E.
int PanelCode(int index) { return index < 2 ? 0x101 : 0x100 + index; }

int PanelIndex(const CardPrintJob *job) {
  if (job->kind >= 0 && job->kind < kPrintKindWithPanelByNumber) return job->kind;
  int index = job->second + kPrintKindWithPanelByNumber;
  return index < 0 ? 0 : index >= kPanelCount ? kPanelCount - 1 : index;
}

}  // namespace

int CCardPrinterDevice::PrintImage(const CardPrintJob *job) {
  if (HasError() || !job || !job->image) return -1;
  uint8_t printer[12];
  int job_number;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    memcpy(printer, printer_id_, sizeof printer);
    job_number = job_count_;
  }
  PrintSettings settings = {102, kPrintCardWidth, kPrintCardHeight, 0x10000, 1};
  PrintPicture image = {job->image, kRowPitch, 0, 0, kPrintCardWidth, kPrintCardHeight};
  PrintLayout layout = {104, -1, -1, 4, -1, job->kind != 0 ? 258 : 257, PanelCode(PanelIndex(job))};
  uint16_t marker;
  memcpy(&marker, printer + 10, sizeof marker);
  int result = 0;
  if (marker != kNoSendPrinter) {
    SendPrintFn send = Find<SendPrintFn>(library_, "CPUASendImagePrint");
    result = send ? send(&settings, &image, &layout, 0, OnPrintProgress, job_number, printer) : 100;
  }
  std::lock_guard<std::mutex> hold(mutex_);
  last_code_ = NormalizePrinterCode(result);
  ++job_count_;
  return IsPrinterErrorCode(ErrorCodeLocked()) ? -1 : job_number;
}

void CCardPrinterDevice::OnPrintProgress(int code, int done, int a, int job_number, int c) {
  CCardPrinterDevice *device = GetInstance();
  int normalised = NormalizePrinterCode(code);
  std::lock_guard<std::mutex> hold(device->mutex_);
  int progress[5] = {normalised, done & 0xFFFF, a, job_number, c};
  memcpy(device->progress_, progress, sizeof progress);
  device->finished_.push_back({job_number, IsPrinterErrorCode(code), normalised});
}

void CCardPrinterDevice::Update() {
  if (!IsInitialized()) return;
  std::vector<Finished> finished;
  int state;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    finished.swap(finished_);
    state = StateLocked();
  }
  for (const Finished &job : finished)
    PrintedCards()->print_finished(job.job, job.failed != 0, job.code);
  if (state == kPrinterStatePrinting) job_seen_ = true;
  if (state == kPrinterStateReady && job_seen_) {
    PrintedCards()->add_change_card();
    PrintedCards()->render_faces_of(kChangeCardKind);
    PrintedCards()->request_print(kChangeCardKind);
    job_seen_ = false;
  }
  PrintedCards()->update();
}

int CCardPrinterDevice::ErrorCodeLocked() const {
  return sticky_media_code_ != 0 ? sticky_media_code_ : last_code_;
}

int CCardPrinterDevice::StateLocked() const {
  int word;
  memcpy(&word, printer_status_, sizeof word);
  switch (word) {
    case 0: return IsPrinterErrorCode(ErrorCodeLocked()) ? kPrinterStateError : kPrinterStateReady;
    case 1: return kPrinterStateBusy;
    case 2: return kPrinterStatePaused;
    case 3: return kPrinterStatePrinting;
    default: return kPrinterStateError;
  }
}

int CCardPrinterDevice::GetState() {
  std::lock_guard<std::mutex> hold(mutex_);
  return StateLocked();
}

int CCardPrinterDevice::GetErrorCode() {
  std::lock_guard<std::mutex> hold(mutex_);
  return ErrorCodeLocked();
}

bool CCardPrinterDevice::HasError() { return IsPrinterErrorCode(GetErrorCode()); }

bool CCardPrinterDevice::IsPrinterBusy() { return GetState() == kPrinterStateBusy; }

int CCardPrinterDevice::TakePendingError() {
  std::lock_guard<std::mutex> hold(mutex_);
  int code = pending_error_;
  pending_error_ = 0;
  return code;
}

int CCardPrinterDevice::GetTotalPrints() {
  std::lock_guard<std::mutex> hold(mutex_);
  return total_prints_;
}

int CCardPrinterDevice::GetPaperRemain() {
  std::lock_guard<std::mutex> hold(mutex_);
  return paper_remain_;
}

void CCardPrinterDevice::GetFirmwareText(char *buffer, int size) {
  if (!buffer || size <= 0) return;
  std::lock_guard<std::mutex> hold(mutex_);
  strncpy(buffer, firmware_text_, size - 1);
  buffer[size - 1] = '\0';
}

bool CCardPrinterDevice::IsMediaFlagSet() {
  std::lock_guard<std::mutex> hold(mutex_);
  return (media_info_[2] & 0x02) != 0;
}

bool CCardPrinterDevice::IsDriverLoaded() {
  std::lock_guard<std::mutex> hold(mutex_);
  return driver_loaded_;
}

bool CCardPrinterDevice::IsTestMode() {
  std::lock_guard<std::mutex> hold(mutex_);
  return test_mode_;
}

void CCardPrinterDevice::SetPrinterEnabled(bool enabled) {
  std::lock_guard<std::mutex> hold(mutex_);
  printer_enabled_ = enabled;
}

void CCardPrinterDevice::RequestStatusPoll() { poll_requested_ = true; }
