/* Checks a boot configuration against the boot's settings table. */
#ifndef KZM_BOOT_SETTINGS_H
#define KZM_BOOT_SETTINGS_H

#include "kzm-property.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The row of the first setting (path under "config") whose node the table
 * can't read, e.g. a number given as text; null when every setting fits. */
const psmap_row *kzm_boot_settings_refused(property_node config);

/* The node type a setting needs, by its name in a document ("u16"). */
const char *kzm_boot_setting_type(const psmap_row *row);

#ifdef __cplusplus
}
#endif

#endif
