// The movie-clip parameter space: 62 parameters 0x1000..0x103D, each with a
// getter and a setter taking their arguments from the caller's list. The
// families fill their entries of the one table.
#ifndef IXA_MC_PARAM_H
#define IXA_MC_PARAM_H

#include <stdarg.h>
#include <stdint.h>

#include "ixa-mc-access.h"
#include "ixa-system.h"

enum {
  IXA_MC_PARAM_FIRST = 0x1000,
  IXA_MC_PARAM_COUNT = 0x3E,
  IXA_MC_TRANSLATE = 0x1000,
  IXA_MC_ROTATION = 0x1001,
  IXA_MC_DEPTH = 0x1002,
  IXA_MC_SCALE = 0x1003,
  IXA_MC_COLOR_MULTIPLY = 0x1004,
  IXA_MC_COLOR_ADD = 0x1005,
  IXA_MC_BLEND_MODE = 0x1006,
  IXA_MC_VISIBLE = 0x1007,
  IXA_MC_CURRENT_FRAME = 0x1010,
  IXA_MC_LOOP = 0x1019,
  IXA_MC_SHAPE_ID = 0x101A,
  IXA_MC_OFFSET = 0x101B,
  IXA_MC_NULL_POINTER = -1
};

typedef int32_t (*ixa_mc_handler)(ixa_play_work *w, va_list ap);

typedef struct ixa_mc_param {
  ixa_mc_handler get, set;
} ixa_mc_param;

// Entry of a parameter index (null outside the space).
const ixa_mc_param *ixa_mc_param_of(uint32_t mode);
// Calls a handler with the arguments that follow.
int32_t ixa_mc_call(ixa_mc_handler h, ixa_play_work *w, ...);

// The families' entries.
void ixa_mc_transform_params(ixa_mc_param *table);
void ixa_mc_timeline_params(ixa_mc_param *table);
void ixa_mc_order_params(ixa_mc_param *table);

// Stores a getter's value through the caller's pointer (-1 for none).
template <typename T>
int32_t ixa_mc_give(va_list ap, T value) {
  T *out = va_arg(ap, T *);
  if (!out) return IXA_MC_NULL_POINTER;
  *out = value;
  return IXA_OK;
}

// Shared steps of the setters: the transform now belongs to the script,
// bound bitmaps follow the clip, cached bounds are recomputed.
void ixa_mc_script_held(ixa_play_work *w);
void ixa_mc_stamp(void);
// Label of a timeline by index: (unsigned index, const char **name,
// int *frame) from the list; a failure is reported under `operation`.
int32_t ixa_mc_label_name(ixa_data *d, const uint8_t *timeline, va_list ap, bool script, const char *operation);
// Depth as the host sees it and its setter (-18 for a parent of another
// kind, 0 with the error for a bad index).
int32_t ixa_mc_get_depth(ixa_play_work *w, int32_t *depth);
int32_t ixa_mc_set_depth(ixa_play_work *w, int32_t depth);

#endif
