/* Names of error-code modules and code numbers, for "%{errstr}". */
#ifndef KZM_PRIVATE_ERRSTR_H
#define KZM_PRIVATE_ERRSTR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "RESERVED" to "SHARE"; null for module numbers of 13 and above. */
const char *kzm_error_module_name(uint32_t module);
/* "SC_PERM" to "SHARE_OTHER"; null for numbers not in the table. */
const char *kzm_error_code_name(uint32_t code);

#ifdef __cplusplus
}
#endif

#endif
