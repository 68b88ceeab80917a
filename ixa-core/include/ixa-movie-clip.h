/* Animation player: the movie-clip interface. The host finds clips by path,
 * name, relation or placement and drives them through checked movie-clip
 * ids (a negative result of any of these operations is an error code). */
#ifndef IXA_MOVIE_CLIP_H
#define IXA_MOVIE_CLIP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t ixa_mc_id;

/* Relations of ixa_mc_query. */
enum {
  IXA_MC_PARENT = 0,
  IXA_MC_FIRST_CHILD = 1,
  IXA_MC_FIRST_SIBLING = 2,
  IXA_MC_NEXT_SIBLING = 3,
  IXA_MC_PREV_SIBLING = 4,
  IXA_MC_LAST_SIBLING = 5,
  IXA_MC_NEXT_SAME_NAME = 6,
  IXA_MC_PREV_SAME_NAME = 7
};

/* Operations of ixa_mc_goto. */
enum {
  IXA_MC_PLAY = 0xF00,
  IXA_MC_STOP = 0xF01,
  IXA_MC_GOTO_PLAY = 0xF02,
  IXA_MC_GOTO_PLAY_LABEL = 0xF03,
  IXA_MC_GOTO_STOP = 0xF04,
  IXA_MC_GOTO_STOP_LABEL = 0xF05,
  IXA_MC_NEXT_FRAME = 0xF06,
  IXA_MC_PREV_FRAME = 0xF07,
  IXA_MC_DEEP_GOTO_PLAY = 0xF08,
  IXA_MC_DEEP_GOTO_PLAY_LABEL = 0xF09,
  IXA_MC_DEEP_GOTO_STOP = 0xF0A,
  IXA_MC_DEEP_GOTO_STOP_LABEL = 0xF0B,
  IXA_MC_DEEP_PLAY = 0xF0C,
  IXA_MC_DEEP_STOP = 0xF0D,
  IXA_MC_DEEP_NEXT_FRAME = 0xF0E,
  IXA_MC_DEEP_PREV_FRAME = 0xF0F
};

/* A bitmap for ixa_mc_set_bitmap_info: its id, size in pixels and the
 * part shown as fractions of the size (28 bytes). */
typedef struct ixa_mc_bitmap_info {
  uint32_t bitmap_id;
  uint32_t width, height;
  float left, right, top, bottom;
} ixa_mc_bitmap_info;

ixa_mc_id ixa_mc_get_id(int32_t layer, const char *path);
ixa_mc_id ixa_mc_get_child_id(ixa_mc_id clip, const char *path);
ixa_mc_id ixa_mc_find(ixa_mc_id clip, const char *name);
ixa_mc_id ixa_mc_query(ixa_mc_id clip, uint32_t direct);
ixa_mc_id ixa_mc_find_placed(int32_t clip_or_layer, int32_t level, int32_t depth, int32_t character);
int32_t ixa_mc_goto(ixa_mc_id clip, uint32_t op, ...);
/* Parameters 0x1000..0x103D: getters take a pointer to the result (or
 * their listed arguments), setters a value or a pointer to an array. */
int32_t ixa_mc_get(ixa_mc_id clip, uint32_t mode, ...);
int32_t ixa_mc_set(ixa_mc_id clip, uint32_t mode, ...);
/* One parameter exchanged between two clips, or copied from the source to
 * the destination; the path forms resolve in a layer. */
int32_t ixa_mc_pair_op(uint32_t mode, ixa_mc_id first, ixa_mc_id second);
int32_t ixa_mc_pair_op_path(int32_t layer, uint32_t mode, const char *first, const char *second);
int32_t ixa_mc_get_param(uint32_t mode, ixa_mc_id destination, ixa_mc_id source);
int32_t ixa_mc_get_param_path(int32_t layer, uint32_t mode, const char *destination, const char *source);

ixa_mc_id ixa_mc_create(ixa_mc_id parent, const char *path, int32_t depth);
int32_t ixa_mc_remove(ixa_mc_id clip);
int32_t ixa_mc_attach_library(ixa_mc_id clip, const char *name);
int32_t ixa_mc_attach_stream(ixa_mc_id clip, int32_t stream);
int32_t ixa_mc_attach_stream2(ixa_mc_id clip, int32_t stream, const char *name);
int32_t ixa_mc_set_bitmap(ixa_mc_id clip, const char *bitmap, int32_t attach);
int32_t ixa_mc_set_bitmap_info(ixa_mc_id clip, const ixa_mc_bitmap_info *info, int32_t attach);
int32_t ixa_mc_path_query(int32_t layer, const char *name, int32_t *result);

#ifdef __cplusplus
}
#endif

#endif
