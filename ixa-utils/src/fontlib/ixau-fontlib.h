// The font library as far as the rest of the library sees it: it runs
// between init and term and holds no fonts yet, so every query answers
// none.
#ifndef IXAU_FONTLIB_H
#define IXAU_FONTLIB_H

#include <stdint.h>

// Starts the library; a second start without term is a broken contract.
void ixau_fontlib_create(uint8_t use_hit);
// 0, or -7 when it was not running.
int32_t ixau_fontlib_term(void);
// Number of font slots, and of fonts that hold codes of a package.
int32_t ixau_fontlib_slot_count(void);
int32_t ixau_fontlib_package_font_count(int32_t package_id);
// Drops the codes a package entered.
void ixau_fontlib_remove_package(int32_t package_id);

#endif
