/* Animation utility library: the utility renderer's installation into the
 * player and its statistics. */
#ifndef IXAU_RENDER_H
#define IXAU_RENDER_H

#include <stdint.h>

#include "ixa-system.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Statistic types of ixau_render_get_info; the id is twice the render
 * callback position for types 0 and 1. */
enum {
  IXAU_INFO_PLAYER = 0,
  IXAU_INFO_HOST = 1,
  IXAU_INFO_PROJECTIONS = 2, /* id 22 only */
  IXAU_INFO_DEPTH = 3        /* id 78 only */
};

/* Remembers the game's block (which must outlive the library and the
 * player) and installs the renderer's own block into the player. */
int32_t ixau_render_install(const ixa_render_params *host);
int32_t ixau_render_reset_info(void);
int32_t ixau_render_print_info(void);
int32_t ixau_render_get_info(int32_t type, int32_t id);
int32_t ixau_render_flush(void);

#ifdef __cplusplus
}
#endif

#endif
