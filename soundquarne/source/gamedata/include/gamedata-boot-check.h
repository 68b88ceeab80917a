// Small shared tables beside the property-file code: the five status rows
// of the boot screen, the card printer's state texts and operator messages
// by status code, the report of a fatal data error and the crash report's
// trace lines. The device boot thread writes the rows while the boot scene
// reads them, so the rows sit behind one lock and readers get copies.
#ifndef GAMEDATA_BOOT_CHECK_H
#define GAMEDATA_BOOT_CHECK_H

#include <cstdint>

enum { kBootRows = 5, kBootRowTextSize = 256 };

struct BootCheckRow {
  int32_t label;  // label index 0..4
  int32_t state;  // 0..7
  int32_t value;
  char text[kBootRowTextSize];
};

struct BootRowColour {
  float red, green, blue, alpha;
};

// Every row: its own label, state 0, value 0, no text.
void ResetBootRows();
// text: copied (at most 255 characters) unless null. Rows outside 0..4 are
// clamped, like every index here.
void SetBootRowState(int32_t row, int32_t state, const char *text);
void SetBootRowValue(int32_t row, int32_t value);
BootCheckRow GetBootRow(int32_t row);
// False when no row is in state 3 (error); else the first such row.
bool FindErrorBootRow(BootCheckRow *out);
const char *GetBootRowLabel(int32_t label);
const char *GetBootRowStateText(int32_t state);
BootRowColour GetBootRowStateColour(int32_t state);

// Printer device states 0..4 (1 ready); "" for others.
const char *GetPrinterDeviceStateText(int32_t state);
// Kind 2 of the status code's row: the supplies ran out or are wrong.
bool IsPrinterSupplyError(int32_t status_code);
// The message of a status code in Japanese (code page 932) in region J,
// else in English; "" for an unknown code.
const char *GetPrinterErrorMessage(int32_t status_code);
const char *GetPrinterSupplyGuide();
// Asks the printer only while the settings use it; the shell installs the
// device's immediate poll (true: not idle).
void SetCardPrinterPoll(bool (*poll_busy)());
bool IsCardPrinterBusy();

// The data error the error status overlay shows.
struct DataErrorReport {
  int32_t kind;      // 2: a required data file did not load
  char title[128];
  bool raised;
};

// Records the error and sends the fault code "ERU:0002-0000" to the
// partner board through the installed sender (the shell installs the
// partner device's).
void ShowHddDataError();
DataErrorReport GetDataErrorReport();
void ClearDataErrorReport();
void SetFaultCodeSender(void (*send)(const char *text));

// One line (at most 63 characters) into the crash report's recent lines.
void TraceLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
