// The library's log front end: texts formatted into 256 bytes go to the
// hook installed for their level, else to the platform logger. Fatal
// reports and failed assertions stop the program; they are kept for host
// contract breaches and broken invariants, never for package data.
#ifndef IXAU_LOG_H
#define IXAU_LOG_H

#include <stdint.h>

#include "ixa-utils.h"

enum {
  IXAU_LOG_TEXT_SIZE = 256,
  IXAU_LOG_HOOKS = 5,
  IXAU_LOG_FATAL = 1,
  IXAU_LOG_WARNING = 2,
  IXAU_LOG_INFO = 3,
  IXAU_LOG_MISC = 4
};

// The log modules, one name each.
inline constexpr char ixau_module_boot[] = "ixau-boot";
inline constexpr char ixau_module_ngp[] = "ixau-ngp";
inline constexpr char ixau_module_render[] = "ixau-render";
inline constexpr char ixau_module_render_pack[] = "ixau-render-pack";
inline constexpr char ixau_module_render_packd[] = "ixau-render-packd";
inline constexpr char ixau_module_heap[] = "ixau-heap";
inline constexpr char ixau_module_swap[] = "ixau-swap-data";
inline constexpr char ixau_module_texture[] = "ixau-texture";
inline constexpr char ixau_module_fontlib[] = "ixau-fontlib";

[[noreturn]] void ixau_log_fatal(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void ixau_log_warning(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void ixau_log_info(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void ixau_log_misc(const char *module, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// Hook index 0..4 (index 0 is kept but never called); another index is a
// broken contract.
void ixauloc_set_log(uint32_t index, ixau_log_hook hook);
// Empties every hook slot (init and term).
void ixau_log_reset(void);

[[noreturn]] void ixau_assert_fail(const char *file, int32_t line, const char *function);

#define IXAU_ASSERT(condition) \
  ((condition) ? (void)0 : ixau_assert_fail(__FILE__, __LINE__, __func__))

#endif
