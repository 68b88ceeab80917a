// The boot thread's writes to the installed boot rows.
#ifndef DEVICE_BOOT_BOOT_ROWS_H
#define DEVICE_BOOT_BOOT_ROWS_H

#include <cstdint>

#include "device-boot-rows.h"

void WriteBootRowState(int32_t row, int32_t state, const char *text = nullptr);
void WriteBootRowValue(int32_t row, int32_t value);

#endif
