/* The card printer's library, loaded at run time (dlopen) and bound by
 * name. Every call returns a result code: 0 done, else the printer's code
 * (100 no printer, 1014 media, ...). Printer records identify the printer
 * in every call after the search.
 *
 * This stand-in prints into a folder, the environment's KZM_PRINTER_DIR
 * (else the current folder): a job's card becomes "card-JOB.png" there, JOB
 * being the progress callback's argument. "printer-control.txt" in the same
 * folder, read at every call, sets what the printer answers (see
 * README.md). Progress callbacks come from the library's own thread. */
#ifndef CPUSBXPKM_H
#define CPUSBXPKM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  CPUX_OK = 0,
  CPUX_NO_PRINTER = 100,
  CPUX_BAD_ARGUMENT = 101,
  CPUX_RECORD_SIZE = 12,
  CPUX_CARD_WIDTH = 1072,
  CPUX_CARD_HEIGHT = 712
};

/* Status words of CPU9CheckPrinter's record (its first int). */
enum { CPUX_STATUS_IDLE = 0, CPUX_STATUS_BUSY = 1, CPUX_STATUS_PAUSED = 2, CPUX_STATUS_PRINTING = 3 };

/* The first print block: kind 102, the card size, flags, copies. */
typedef struct {
  int32_t kind;
  int32_t width, height;
  int32_t flags;
  int32_t copies;
} CPUAPrintSettings;

/* The picture: 24-bit RGB rows of pitch bytes, and the rectangle printed. */
typedef struct {
  const uint8_t *pixels;
  int32_t pitch;
  int32_t left, top, right, bottom;
} CPUAImage;

/* The third block: kind 104, four placement values, the mode and the
 * panel code. */
typedef struct {
  int32_t kind;
  int32_t x, y;
  int32_t orientation;
  int32_t margin;
  int32_t mode;
  int32_t panel;
} CPUALayout;

/* code: the job's result so far; done: non-zero once it ended; progress:
 * percent; argument: the value passed with the job. */
typedef void (*CPUAProgressFn)(int code, int done, int progress, int argument, int reserved);

int CPUXInit(void);
/* Writes the first printer's record into list (room for one record of
 * recordSize = 12 bytes); count: records written, found: printers found. */
int CPUXSearchPrinters(uint8_t *list, int recordSize, int *count, int *found);
/* Three zero-terminated 6-byte fields: major, minor, build. */
int CPU9GetFWInfo(uint8_t info[18], const uint8_t printer[CPUX_RECORD_SIZE]);
/* First int: the status word; the rest zero. */
int CPU9CheckPrinter(uint8_t status[16], const uint8_t printer[CPUX_RECORD_SIZE]);
int CPU9CheckPaperRemain(uint16_t *remain, const uint8_t printer[CPUX_RECORD_SIZE]);
/* Words: media kind, media type (0x48 in the high byte), two zero. */
int CPU9GetMediaType(uint8_t media[8], const uint8_t printer[CPUX_RECORD_SIZE]);
int CPU9GetTotalPrintCount(int32_t *total, const uint8_t printer[CPUX_RECORD_SIZE]);
int CPUASendImagePrint(const CPUAPrintSettings *settings, const CPUAImage *image,
                       const CPUALayout *layout, int reserved, CPUAProgressFn progress,
                       int argument, const uint8_t printer[CPUX_RECORD_SIZE]);
/* Head temperature in degrees. */
int CPU9GetTempInfo(int32_t *temperature, const uint8_t printer[CPUX_RECORD_SIZE]);

#ifdef __cplusplus
}
#endif

#endif
