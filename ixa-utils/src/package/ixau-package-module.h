// The package module as boot sees it: its start, its term (which reports
// and frees what remains) and the settings it takes from the configuration.
#ifndef IXAU_PACKAGE_MODULE_H
#define IXAU_PACKAGE_MODULE_H

#include <stdint.h>

// Record kinds whose single adds take a configurable default capacity.
enum {
  IXAU_CAPACITY_TEXTURES = 0,
  IXAU_CAPACITY_IMAGES = 1,
  IXAU_CAPACITY_SHAPES = 2,
  IXAU_CAPACITY_IXAS = 3,
  IXAU_CAPACITY_KINDS = 4
};

void ixau_package_module_init(void);
// 0, or -3 when packages remained.
int32_t ixau_package_module_term(void);
// 0; -5 for 0, a negative count or more than 256 slots.
int32_t ixauloc_package_set_max_nr_packages(int32_t count);
// 0; -5 for a capacity below 1 or above the kind's maximum.
int32_t ixau_package_set_default_capacity(int32_t kind, int32_t capacity);

#endif
