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

/* One placement of a timeline as the listings report it (32 bytes);
 * fields a placement does not give keep the caller's values. */
typedef struct ixa_mc_place_record {
  uint8_t kind;  /* 1 clip, 2 text, 3 shape, 4 bitmap, 5 button, 6 class, 7 morph, 8 and 9 others */
  uint8_t level; /* 0 for the listed timeline, +1 per nested clip */
  uint8_t flags;
  uint8_t reserved0;
  uint16_t depth;
  uint16_t character;
  uint16_t frame;
  uint16_t end_frame;
  uint8_t reserved1[4];
  const char *name;
  const char *class_name;
} ixa_mc_place_record;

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
int32_t ixa_mc_dump(ixa_mc_id clip);
/* Names (or, with flags 2, paths) of the named clips below a clip, all
 * levels with flags 1: header {stored, found}, pointers from byte 8. */
int32_t ixa_mc_list(ixa_mc_id clip, void *buffer, int32_t size, int32_t flags, void **list);
int32_t ixa_mc_list_place_objects(ixa_mc_id clip, ixa_mc_place_record *records, int32_t capacity, int32_t flags,
                                  int32_t skip);
int32_t ixa_source_query(int32_t source, int32_t character, uint32_t mode, ...);
int32_t ixa_stream_list_place_objects(int32_t stream, int32_t character, ixa_mc_place_record *records,
                                      int32_t capacity, int32_t flags, int32_t reserved);

#ifdef __cplusplus
}
#endif

#endif
