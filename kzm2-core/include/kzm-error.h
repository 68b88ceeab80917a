/* Error codes: every failing platform call returns a negative 32-bit value
 * 0x80MMCCCC, MM the module number and CCCC the code number. */
#ifndef KZM_ERROR_H
#define KZM_ERROR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum kzm_error_module {
  KZM_EMOD_RESERVED = 0,
  KZM_EMOD_THREAD = 1,
  KZM_EMOD_MUTEX = 2,
  KZM_EMOD_COND = 3,
  KZM_EMOD_EVENT = 4,
  KZM_EMOD_COND_STATE = 5,
  KZM_EMOD_ALARM = 6,
  KZM_EMOD_VFS = 7,
  KZM_EMOD_NET = 8,
  KZM_EMOD_PROPERTY = 9,
  KZM_EMOD_PARAM = 10,
  KZM_EMOD_HEAP = 11,
  KZM_EMOD_SHARE = 12
} kzm_error_module;

/* Code numbers 1 to 124 are the Linux errno numbers ("SC_" names). */
enum {
  KZM_SC_PERM = 1,
  KZM_SC_NOENT = 2,
  KZM_SC_INTR = 4,
  KZM_SC_IO = 5,
  KZM_SC_BADF = 9,
  KZM_SC_AGAIN = 11,
  KZM_SC_NOMEM = 12,
  KZM_SC_ACCES = 13,
  KZM_SC_BUSY = 16,
  KZM_SC_EXIST = 17,
  KZM_SC_XDEV = 18,
  KZM_SC_NOTDIR = 20,
  KZM_SC_ISDIR = 21,
  KZM_SC_INVAL = 22,
  KZM_SC_MFILE = 24,
  KZM_SC_NOSPC = 28,
  KZM_SC_RANGE = 34,
  KZM_SC_DEADLK = 35,
  KZM_SC_NAMETOOLONG = 36,
  KZM_SC_NOSYS = 38,
  KZM_SC_NOTEMPTY = 39,
  KZM_SC_LOOP = 40,
  KZM_SC_TIMEDOUT = 110,
  KZM_SC_OTHER = 4095,
  KZM_NET_TIMEOUT = 4096,
  KZM_CF_OTHER = 8191
};

#define KZM_ERROR(module, code) \
  ((int32_t)(0x80000000u | ((uint32_t)(module) << 16) | ((uint32_t)(code) & 0xffffu)))
#define KZM_ERROR_MODULE(err) (((uint32_t)(err) >> 16) & 0xffu)
#define KZM_ERROR_CODE(err) ((uint32_t)(err) & 0xffffu)

#ifdef __cplusplus
}
#endif

#endif
