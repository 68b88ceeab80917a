// The one player state record, shared by the system's source files.
#ifndef IXA_SYS_STATE_H
#define IXA_SYS_STATE_H

#include <stdint.h>

typedef struct ixa_sys_state {
  uint32_t flags;
  uint8_t tolerant_errors;
  uint8_t release_users;
  uint8_t create_level;
  uint16_t id_generation;
  uint16_t update_counter;
  float curve_tolerance;
  uint32_t data_versions[2][2];
  int32_t current_stream;
  int32_t current_layer;
  int32_t replay_layer;
  const char *stream_name;
  const char *layer_name;
  int32_t owner_tag;
  bool context_open;
  char context_text[64];
  uint32_t frame_stats[4];
  int16_t mouse[4];  // x, y, buttons, wheel of layers without a mouse of their own
} ixa_sys_state;

extern ixa_sys_state ixa_sys;
extern const char ixa_sys_version_text[];

#endif
