// The card printer's device: one static instance for the program's whole
// life, which the device table lends an entry to but never deletes. It
// drives the printer through the printer library, loaded at run time by
// name, keeps a copy of the printer's status that a work thread of its own
// refreshes about once a second, sends card images, and hands the
// library's print progress to the printed cards on the main thread.
#ifndef DEVICE_CARD_PRINTER_H
#define DEVICE_CARD_PRINTER_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "device-base.h"

enum { kPrintCardWidth = 1072, kPrintCardHeight = 712 };

// Device states.
enum {
  kPrinterStateError = 0,
  kPrinterStateReady = 1,
  kPrinterStateBusy = 2,
  kPrinterStatePaused = 3,
  kPrinterStatePrinting = 4
};

// One card to print: its kind, a second number that picks the panel of
// kinds from 7 on, a scale, and the picture (24-bit RGB, 1072 x 712).
struct CardPrintJob {
  int kind;
  int second;
  float scale;
  const uint8_t *image;
};

class CCardPrinterDevice : public CIODeviceBase {
 public:
  static CCardPrinterDevice *GetInstance();

  // Marks the device initialized and clears the test mode.
  bool Init() override;
  // Stops and joins the work thread and lets the library go.
  void Term() override;
  void Update() override;
  void EnterTestMode() override;
  void LeaveTestMode() override;
  // Clears the test mode; true.
  virtual bool ResetTestMode();

  // The printer library's file name; "libcpusbxpkm.so" until set. Read by
  // the next StartDriver or LoadPrinterDriver.
  static void SetDriverName(const char *name);
  // Binds the library, polls the whole status once and starts the work
  // thread; true when there is no error and a printer was found.
  bool StartDriver();
  bool LoadPrinterDriver();
  // The job's number, or -1 when the device has or gets an error.
  int PrintImage(const CardPrintJob *job);

  int GetState();
  int GetErrorCode();
  bool HasError();
  bool IsPrinterBusy();
  int TakePendingError();
  int GetTotalPrints();
  int GetPaperRemain();
  // "major.minor.build", empty before the first good firmware query.
  void GetFirmwareText(char *buffer, int size);
  bool IsMediaFlagSet();
  bool IsDriverLoaded();
  bool IsTestMode();
  // The operator's printer setting; the work thread polls only while it is on.
  void SetPrinterEnabled(bool enabled);
  void RequestStatusPoll();

 private:
  CCardPrinterDevice() = default;
  ~CCardPrinterDevice() override;

  struct Finished {
    int job, failed, code;
  };

  static intptr_t WorkThreadEntry(void *device);
  static void OnPrintProgress(int code, int done, int a, int job_number, int c);
  void PrinterWorkLoop();
  void PollPrinterStatus(int from_step);
  int PollStep(int step);
  int ErrorCodeLocked() const;
  int StateLocked() const;

  std::mutex mutex_;
  bool driver_loaded_ = false;
  bool test_mode_ = false;
  bool printer_enabled_ = false;
  bool job_seen_ = false;
  uint8_t printer_id_[12] = {};
  uint8_t printer_status_[16] = {};
  int printer_count_ = 0;
  uint8_t firmware_info_[18] = {};
  char firmware_text_[32] = {};
  uint8_t media_info_[6] = {};
  int last_code_ = 0;
  int total_prints_ = -1;
  int paper_remain_ = 100;
  int pending_error_ = 0;
  int sticky_media_code_ = 0;
  int job_count_ = 0;
  int progress_[5] = {};
  std::vector<Finished> finished_;
  uint32_t last_poll_time_ = 0;
  uint32_t poll_interval_ = 1000;
  std::atomic<bool> poll_requested_{false};
  std::atomic<bool> stop_{false};
  int32_t work_thread_ = 0;
  void *library_ = nullptr;
};

// Result codes of the printer library as the game reads them: the known
// codes stand for themselves, 1320 reads 203, 1300 1000, 1310 1008, any
// other 1.
int NormalizePrinterCode(int code);
// Every code but 0, 102 and 104 (normalised) is an error.
bool IsPrinterErrorCode(int code);

struct PrintBmpFileHeader {
  uint16_t type;
  uint32_t size;
  uint16_t reserved1, reserved2;
  uint32_t offset;
};

struct PrintBmpInfoHeader {
  uint32_t size;
  int32_t width, height;
  uint16_t planes, bit_count;
  uint32_t compression;
};

// A 24-bit uncompressed one-plane bitmap of even width and height.
bool IsValidPrintBmp(const PrintBmpFileHeader *file, const PrintBmpInfoHeader *info);

// The printer is never offered as ready to the card services yet.
bool IsCardPrinterReady();

#endif
