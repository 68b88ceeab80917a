// The settings read from the node given to init. Each key is read on its
// own: a missing key and a key of the wrong type both keep the default (the
// second with a warning), so one bad key never changes the others.
#ifndef IXAU_CONFIG_H
#define IXAU_CONFIG_H

#include <stdint.h>

typedef struct ixau_config {
  uint8_t silent;
  uint8_t same_name_image;
  uint8_t same_name_ixa;
  uint8_t bindata_offset;
  int16_t max_nr_packages;
  int16_t max_nr_textures;
  int16_t max_nr_images;
  int16_t max_nr_shapes;
  int16_t max_nr_ixas;
  uint8_t color_bgra;
  uint8_t clean_mask;
  uint8_t divide_polygon;
  uint8_t clean_position;
  uint8_t simple_set_priority;
  int16_t max_nr_nodes;
  int16_t max_nr_masks;
  uint8_t use_hit;
} ixau_config;

void ixau_config_read(void *node, ixau_config *config);

#endif
