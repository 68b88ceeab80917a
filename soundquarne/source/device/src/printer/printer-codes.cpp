// The printer library's result codes as the game reads them, and the
// bitmap check of card faces.
#include "device-card-printer.h"

namespace {

const int kKnownCodes[] = {0,    100,  101,  102,  104,  105,  201,  202,  203,  1000,
                           1001, 1002, 1003, 1004, 1006, 1008, 1011, 1013, 1014, 1015,
                           1016, 1017, 1018, 1101, 1102, 1103, 1104, 1105, 1106, 1109,
                           1111, 1112, 1113, 1301, 1311, 1321, 1322};

const uint16_t kBitmapSignature = 0x4D42;

}  // namespace

int NormalizePrinterCode(int code) {
  for (int known : kKnownCodes) {
    if (code == known) return code;
  }
  switch (code) {
    case 1320: return 203;
    case 1300: return 1000;
    case 1310: return 1008;
    default: return 1;
  }
}

bool IsPrinterErrorCode(int code) {
  int normalised = NormalizePrinterCode(code);
  return normalised != 0 && normalised != 102 && normalised != 104;
}

bool IsValidPrintBmp(const PrintBmpFileHeader *file, const PrintBmpInfoHeader *info) {
  if (!file || !info) return false;
  return file->type == kBitmapSignature && info->planes == 1 && info->bit_count == 24 &&
         info->compression == 0 && info->width % 2 == 0 && info->height % 2 == 0;
}

bool IsCardPrinterReady() { return false; }
