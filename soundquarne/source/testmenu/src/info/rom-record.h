// The ROM check's result record "/dev/nvram/qn_rc.xml": "romcheck/date"
// (time, seconds since the epoch) and "romcheck/result" (u8: 1 OK, 2 BAD).
#ifndef TESTMENU_INFO_ROM_RECORD_H
#define TESTMENU_INFO_ROM_RECORD_H

#include <cstdint>

// Writes the whole document; true once the file was written and closed.
bool WriteRomCheckRecord(uint32_t date, uint8_t result);

#endif
