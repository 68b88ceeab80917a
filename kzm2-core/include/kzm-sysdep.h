/* Host system layer: the host file driver and process facts. */
#ifndef KZM_SYSDEP_H
#define KZM_SYSDEP_H

#include <stdint.h>

#include "kzm-fs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The host folder driver "fs". */
const kzm_filesys *kzm_sysdep_get_fs_driver(void);

uint32_t kzm_sysdep_get_pid(void);

/* kzm_sysdep_error_to_code is declared in kzm-error.h. */

#ifdef __cplusplus
}
#endif

#endif
