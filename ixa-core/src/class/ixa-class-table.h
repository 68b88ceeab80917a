// The built-in class table: every built-in class's number (167 to 358),
// name, super class and package, the is-a tests built on it and the lookup
// of a class by built-in name.
#ifndef IXA_CLASS_TABLE_H
#define IXA_CLASS_TABLE_H

#include <stdint.h>

enum {
  IXA_CLASS_FIRST = 167,
  IXA_CLASS_LAST = 358,
  IXA_CLASS_LAST_WITH_SUPER = 302,
  IXA_CLASS_LAST_WITH_PACKAGE = 355,
  IXA_CLASS_NUMBER_OBJECT = 167,
  IXA_CLASS_NUMBER_BOOLEAN = 179,
  IXA_CLASS_NUMBER_IEVENTDISPATCHER = 328,
  IXA_CLASS_NUMBER_IGRAPHICSDATA = 316,
  IXA_CLASS_NUMBER_EXTERNAL_INTERFACE = 318,
  IXA_CLASS_NUMBER_ASDLIB = 344,
  IXA_CLASS_NUMBER_AEPLIB = 349,
  IXA_CLASS_SHORT_NAMES = 768,
  IXA_CLASS_QUALIFIED_NAMES = 2816,
  IXA_CLASS_NAME_ROWS = 196,
  IXA_PACKAGE_TOP_LEVEL = 1
};

void ixa_class_data_init(void);

// The current movie's data is newer-dialect data (set by the layer that
// becomes current).
void ixa_class_set_as3_movie(bool as3);
bool ixa_class_as3_movie(void);

uint16_t ixa_class_data_get_class_name_id(int32_t class_number);
int32_t ixa_built_in_class_get_super_class(int32_t class_number);
uint16_t ixa_built_in_class_get_package_id(int32_t class_number);
// `list` ends with 0.
bool ixa_built_in_class_derives_from_any(const int16_t *list, int32_t class_number);
bool ixa_built_in_class_is_a(int32_t target, int32_t class_number);
uint8_t ixa_display_class_has_caps(int32_t class_id, uint8_t bits);
int32_t ixa_built_in_class_find_by_name_id(int32_t name_id, bool as3);
// The class of a library class name: "aeplib", "asdlib" or
// "ExternalInterface"; 0 for any other name.
int32_t ixa_library_class_of_name(int32_t name_id);

#endif
