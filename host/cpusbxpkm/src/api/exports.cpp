// The nine calls. Each reads the control file first, so a test or an
// operator can change the printer's answers between calls.
#include <cstring>
#include <string>

#include "control/control.h"
#include "image/png-write.h"
#include "printer/printer.h"

using namespace cpux;

namespace {

const int32_t kWriteFailed = 1;
const int32_t kTemperature = 35;
const char kFirmware[3][6] = {"01", "20", "0005"};
const int32_t kCardPrintKind = 102;
const int32_t kLayoutKind = 104;
const int kBytesPerPixel = 3;

// The common start of a printer call: the control's code for the call, or
// no printer.
int32_t answer(const Control &control, const uint8_t *record, Call call) {
  // An absent printer wins over the configured code: with "printers 0" and "result check 1320" the
  // call answers 100, not 1320. A null or foreign record ends the same way.
  if (control.printers == 0 || !is_our_printer(record)) return CPUX_NO_PRINTER;
  return control.result[call];
}

bool valid_job(const CPUAPrintSettings *settings, const CPUAImage *image, const CPUALayout *layout) {
  // The pointers are tested before they are read, as && stops at the first false. Only a full card
  // passes: a row needs 1072 * 3 = 3216 bytes, so a pitch of 3216 or a padded 3328 is accepted,
  // while 3215 or a negative one is not.
  return settings && image && layout && image->pixels && settings->kind == kCardPrintKind &&
         settings->width == CPUX_CARD_WIDTH && settings->height == CPUX_CARD_HEIGHT &&
         layout->kind == kLayoutKind && image->pitch >= CPUX_CARD_WIDTH * kBytesPerPixel &&
         image->left == 0 && image->top == 0 && image->right == CPUX_CARD_WIDTH &&
         image->bottom == CPUX_CARD_HEIGHT;
}

}  // namespace

extern "C" {

int CPUXInit(void) {
  // The control file is read before the lock is taken, which keeps file access out of the time the
  // progress thread may have to wait. The thread starts whatever code the call then answers.
  Control control = printer_control();
  Printer &p = printer();
  std::lock_guard<std::mutex> lock(p.mutex);
  printer_start(p);
  return control.result[kCallInit];
}

int CPUXSearchPrinters(uint8_t *list, int recordSize, int *count, int *found) {
  if (!list || !count || !found || recordSize != CPUX_RECORD_SIZE) return CPUX_BAD_ARGUMENT;
  Control control = printer_control();
  *count = *found = 0;
  // Both counts are already zero here, so a caller that looks at them after a failure sees an
  // empty search.
  if (control.printers == 0) return CPUX_NO_PRINTER;
  if (control.result[kCallSearch] != CPUX_OK) return control.result[kCallSearch];
  std::memcpy(list, kPrinterRecord, CPUX_RECORD_SIZE);
  *count = *found = 1;
  return CPUX_OK;
}

int CPU9GetFWInfo(uint8_t info[18], const uint8_t printer_record[CPUX_RECORD_SIZE]) {
  if (!info) return CPUX_BAD_ARGUMENT;
  int32_t rc = answer(printer_control(), printer_record, kCallFwInfo);
  // The three 6-byte fields fill the 18 bytes exactly; the array pads the short strings with
  // zeros, so each ends inside its field.
  if (rc == CPUX_OK) std::memcpy(info, kFirmware, sizeof kFirmware);
  return rc;
}

int CPU9CheckPrinter(uint8_t status[16], const uint8_t printer_record[CPUX_RECORD_SIZE]) {
  if (!status) return CPUX_BAD_ARGUMENT;
  Control control = printer_control();
  int32_t rc = answer(control, printer_record, kCallCheck);
  Printer &p = printer();
  std::lock_guard<std::mutex> lock(p.mutex);
  // A queued job overrides the configured status: "status 1" reads as 3 until the queue is empty.
  // The record is filled whatever rc is.
  int32_t word = p.jobs.empty() ? control.status : CPUX_STATUS_PRINTING;
  std::memset(status, 0, 16);
  std::memcpy(status, &word, sizeof word);
  return rc;
}

int CPU9CheckPaperRemain(uint16_t *remain, const uint8_t printer_record[CPUX_RECORD_SIZE]) {
  if (!remain) return CPUX_BAD_ARGUMENT;
  Control control = printer_control();
  int32_t rc = answer(control, printer_record, kCallPaper);
  Printer &p = printer();
  std::lock_guard<std::mutex> lock(p.mutex);
  // Computed in 32 bits and cut at zero before narrowing: paper 1 with 3 cards used gives 0, where
  // a bare cast of -2 would give 65534.
  int32_t left = control.paper - p.paper_used;
  *remain = static_cast<uint16_t>(left > 0 ? left : 0);
  return rc;
}

int CPU9GetMediaType(uint8_t media[8], const uint8_t printer_record[CPUX_RECORD_SIZE]) {
  if (!media) return CPUX_BAD_ARGUMENT;
  Control control = printer_control();
  int32_t rc = answer(control, printer_record, kCallMedia);
  // On a little-endian host the default 0x4801 is stored as bytes 01 48, which puts 0x48 at
  // media[3].
  const uint16_t words[4] = {1, static_cast<uint16_t>(control.media), 0, 0};
  std::memcpy(media, words, sizeof words);
  return rc;
}

int CPU9GetTotalPrintCount(int32_t *total, const uint8_t printer_record[CPUX_RECORD_SIZE]) {
  if (!total) return CPUX_BAD_ARGUMENT;
  int32_t rc = answer(printer_control(), printer_record, kCallCount);
  Printer &p = printer();
  std::lock_guard<std::mutex> lock(p.mutex);
  *total = p.total_prints;
  return rc;
}

int CPUASendImagePrint(const CPUAPrintSettings *settings, const CPUAImage *image,
                       const CPUALayout *layout, int, CPUAProgressFn progress, int argument,
                       const uint8_t printer_record[CPUX_RECORD_SIZE]) {
  if (!valid_job(settings, image, layout)) return CPUX_BAD_ARGUMENT;
  Control control = printer_control();
  int32_t rc = answer(control, printer_record, kCallPrint);
  if (rc != CPUX_OK) return rc;
  std::string path = printer_folder() + "/card-" + std::to_string(argument) + ".png";
  // Written before the job is queued, so the file is there before the first callback, and a failed
  // write leaves no job behind.
  if (!png_write_rgb(path, image->pixels, CPUX_CARD_WIDTH, CPUX_CARD_HEIGHT, image->pitch)) {
    return kWriteFailed;
  }
  Printer &p = printer();
  std::lock_guard<std::mutex> lock(p.mutex);
  // The final code and the print time are copied into the job now; a control file changed later
  // does not affect this job.
  printer_queue(p, Job{progress, argument, control.result[kCallProgress], control.print_time_ms});
  return CPUX_OK;
}

int CPU9GetTempInfo(int32_t *temperature, const uint8_t printer_record[CPUX_RECORD_SIZE]) {
  if (!temperature) return CPUX_BAD_ARGUMENT;
  int32_t rc = answer(printer_control(), printer_record, kCallTemp);
  *temperature = kTemperature;
  return rc;
}

}  // extern "C"
