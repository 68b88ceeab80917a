/* Animation utility library: the binary blocks of packages (mesh geometry,
 * vector shape data, texture data and texture data descriptors) and their
 * byte-order swap. A block is checked whole before it is swapped or
 * changed; blocks handed over without a length are bounded by the extent
 * their header describes. */
#ifndef IXAU_BIN_H
#define IXAU_BIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Magics as 32-bit values (their characters from the top byte down). */
#define IXAU_MAGIC_GE2D 0x47453244u
#define IXAU_MAGIC_IXVG 0x49585647u
#define IXAU_MAGIC_NAMP 0x4E414D50u
#define IXAU_MAGIC_TXP2 0x54585032u
#define IXAU_MAGIC_TXDT 0x54584454u
#define IXAU_MAGIC_NGP_NATIVE 0x4E475046u
#define IXAU_MAGIC_NGP_SWAPPED 0x4650474Eu

int32_t ixau_bin_geo_relocate(void *geometry, uint32_t base);
int32_t ixau_texture_data_needs_swap(const void *data);
int32_t ixau_swap_texture_data(void *data);
int32_t ixau_swap_texture_data2(void *data);
int32_t ixau_swap_records12(void *records, int32_t count);
int32_t ixau_ngp_needs_swap(const void *magic);
int32_t ixau_bin_geo_swap(void *geometry);
int32_t ixau_texture_desc_check(const void *desc);
int32_t ixau_texture_desc_swap(void *desc);
int32_t ixau_swap_pixels(void *pixels, int32_t format, int32_t bytes);
int32_t ixau_swap_texture_desc_block(void *desc);

#ifdef __cplusplus
}
#endif

#endif
