/* What the document reader needs of a memory file beyond its stream calls:
 * its bytes, so that it can read a text the file holds in place. */
#ifndef KZM_PRIVATE_VFS_MEMFS_H
#define KZM_PRIVATE_VFS_MEMFS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The file's bytes from its position to its end, their number in *size;
 * null, without a line, when id is no live memory file. The position moves
 * only by the file's calls (kzm_memfs_seek past what was used). */
const uint8_t *kzm_memfs_rest(uint32_t id, uint32_t *size);

#ifdef __cplusplus
}
#endif

#endif
