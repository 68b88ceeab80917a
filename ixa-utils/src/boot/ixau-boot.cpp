// Front door of the library: init from the configuration node and the
// texture callback table, term, the flag word, later settings and the
// command export. Init and term run the modules in a fixed order.
#include <stdarg.h>
#include <string.h>

#include "boot/ixau-config.h"
#include "boot/ixau-settings.h"
#include "fontlib/ixau-fontlib.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp.h"
#include "package/ixau-package-module.h"
#include "package/ixau-records.h"
#include "render/ixau-render-state.h"

namespace {

// Handed out by pointer through ixau_command. It has static storage, so a caller may keep the
// pointer.
const char version_text[] = "1.2.19";

struct ixau_settings_state {
  uint32_t flags;
  uint32_t render_debug;
  int32_t version_lower;
  int32_t version_upper;
  // Held by pointer and not copied, so the host's table must stay alive for as long as it is
  // installed.
  const ixau_texture_callbacks *callbacks;
};

ixau_settings_state settings;

// The version bounds are the two settings whose resting value is not zero, so they are set after
// the wipe. Packages from 0x10000 to 0x100FF are the default range.
void settings_clear(void) {
  memset(&settings, 0, sizeof settings);
  settings.version_lower = IXAU_VERSION_LOWER_DEFAULT;
  settings.version_upper = IXAU_VERSION_UPPER_DEFAULT;
}

// Builds the word from zero, so a flag without a configuration key, such as the matrix mode one,
// starts clear and is switched on later through ixau_set_flags.
uint32_t flags_from(const ixau_config &config) {
  uint32_t flags = 0;
  if (config.color_bgra) flags |= IXAU_FLAG_COLOR_BGRA;
  if (config.silent) flags |= IXAU_FLAG_SILENT;
  if (config.simple_set_priority) flags |= IXAU_FLAG_SIMPLE_SET_PRIORITY;
  if (config.same_name_image) flags |= IXAU_FLAG_SAME_NAME_IMAGE;
  if (config.same_name_ixa) flags |= IXAU_FLAG_SAME_NAME_IXA;
  if (config.bindata_offset) flags |= IXAU_FLAG_BINDATA_OFFSET;
  return flags;
}

// Passes the numeric limits and render switches to their modules. It needs the package and render
// modules initialised first, which is why ixau_init calls it after both.
void config_apply(const ixau_config &config) {
  ixau_fontlib_create(config.use_hit);
  ixau_render_set_max_nr_nodes(config.max_nr_nodes);
  ixau_render_set_max_nr_masks(config.max_nr_masks);
  ixau_render_set_clean_mask(config.clean_mask != 0);
  ixau_render_set_divide_polygon(config.divide_polygon != 0);
  // A refused package limit does not fail init: the table is made with 256 instead, the same
  // number the configuration row has as its default.
  if (ixauloc_package_set_max_nr_packages(config.max_nr_packages) != IXAU_OK)
    ixauloc_package_set_max_nr_packages(256);
  ixau_package_set_default_capacity(IXAU_CAPACITY_TEXTURES, config.max_nr_textures);
  ixau_package_set_default_capacity(IXAU_CAPACITY_IMAGES, config.max_nr_images);
  ixau_package_set_default_capacity(IXAU_CAPACITY_SHAPES, config.max_nr_shapes);
  ixau_package_set_default_capacity(IXAU_CAPACITY_IXAS, config.max_nr_ixas);
}

// Returns the address of the bound, so the getter and the setter share one check of the type pair.
int32_t *version_bound(const char *operation, int32_t data_type, int32_t value_type) {
  if (data_type == IXAU_DATA_TYPE_PACKAGE && value_type == IXAU_BOUND_LOWER) return &settings.version_lower;
  if (data_type == IXAU_DATA_TYPE_PACKAGE && value_type == IXAU_BOUND_UPPER) return &settings.version_upper;
  // No return follows, so this function depends on ixau_log_fatal not coming back.
  ixau_log_fatal(ixau_module_boot, "%s unknown dtype=%#x, vtype=%#x", operation, data_type, value_type);
}

}  // namespace

uint32_t ixau_flags(void) { return settings.flags; }
uint32_t ixau_render_debug(void) { return settings.render_debug; }
const ixau_texture_callbacks *ixau_callbacks(void) { return settings.callbacks; }

int32_t ixau_get_valid_data_version(int32_t data_type, int32_t value_type, int32_t *out) {
  *out = *version_bound("ixau_get_valid_data_version", data_type, value_type);
  return IXAU_OK;
}

int32_t ixau_set_valid_data_version(int32_t data_type, int32_t value_type, int32_t value) {
  *version_bound("ixau_set_valid_data_version", data_type, value_type) = value;
  return IXAU_OK;
}

extern "C" {

// The order matters. Clearing comes first because it would wipe the callbacks, and the heap hook
// is set before the modules start so that their allocations already go through it. The
// configuration is read once the modules can take its values.
int32_t ixau_init(void *config_node, const ixau_texture_callbacks *callbacks) {
  settings_clear();
  settings.callbacks = callbacks;
  ixau_heap_set_hook(callbacks);
  ixau_log_reset();
  ixau_package_module_init();
  ixau_render_init();
  ixau_config config;
  memset(&config, 0, sizeof config);
  ixau_config_read(config_node, &config);
  config_apply(config);
  // Written last, so ixau_flags() still answers 0 while the modules start and the configuration is
  // applied.
  settings.flags = flags_from(config);
  return IXAU_OK;
}

// Every module is shut down even when an earlier one reports an error, and the last negative
// status wins: if render gives -3 and the mount step -7, the caller gets -7.
int32_t ixau_term(void) {
  // Read before settings_clear wipes the flag word.
  bool silent = (settings.flags & IXAU_FLAG_SILENT) != 0;
  int32_t result = IXAU_OK;
  int32_t step = ixau_fontlib_term();
  if (step < 0) result = step;
  step = ixau_render_term(silent);
  if (step < 0) result = step;
  step = ixau_package_module_term();
  if (step < 0) result = step;
  step = ixau_ngp_mount_term();
  if (step < 0) result = step;
  // Only after the last module is down, since the steps above may still need the callback table,
  // for instance to destroy textures.
  settings_clear();
  ixau_log_reset();
  return result;
}

// Clears the mask, then sets the bits, and bits outside the mask are set too: old 0x5 with mask
// 0x4 and bits 0x2 gives 0x3.
int32_t ixau_set_flags(uint32_t mask, uint32_t bits) {
  uint32_t old = settings.flags;
  settings.flags = (old & ~mask) | bits;
  // The exclusive or leaves just the changed bits, so the renderer's matrix mode is touched only
  // when its flag really flips.
  if ((old ^ settings.flags) & IXAU_FLAG_MATRIX_EVERY_PRIMITIVE)
    ixau_render_set_matrix_mode((settings.flags & IXAU_FLAG_MATRIX_EVERY_PRIMITIVE) != 0);
  return IXAU_OK;
}

// True when at least one bit of the mask is set, not only when all are. A mask of 0 gives 0.
int32_t ixau_check_flags(uint32_t mask) { return (settings.flags & mask) != 0; }

// Changes one setting after init. Unlike init, a refused limit has no fallback here: the module's
// status goes back to the caller.
int32_t ixau_set_value(int32_t type, int32_t value) {
  switch (type) {
    case IXAU_VALUE_MAX_NR_NODES:
      return ixau_render_set_max_nr_nodes(value);
    case IXAU_VALUE_MAX_NR_MASKS:
      return ixau_render_set_max_nr_masks(value);
    case IXAU_VALUE_CLEAN_POSITION:
      ixau_render_set_clean_position(value);
      return IXAU_OK;
    case IXAU_VALUE_MAX_NR_PACKAGES:
      return ixauloc_package_set_max_nr_packages(value);
    case IXAU_VALUE_MAX_NR_TEXTURES:
    case IXAU_VALUE_MAX_NR_IMAGES:
    case IXAU_VALUE_MAX_NR_SHAPES:
    case IXAU_VALUE_MAX_NR_IXAS:
      // The subtraction turns the value type into a capacity index, so both enumerations must keep
      // textures, images, shapes and ixas consecutive and in this order.
      return ixau_package_set_default_capacity(type - IXAU_VALUE_MAX_NR_TEXTURES, value);
    case IXAU_VALUE_CLEAN_MASK:
      ixau_render_set_clean_mask(value != 0);
      return IXAU_OK;
    case IXAU_VALUE_DIVIDE_POLYGON:
      ixau_render_set_divide_polygon(value != 0);
      return IXAU_OK;
    default:
      ixau_log_warning(ixau_module_boot, "%s unknown type(%d)", "ixau_set_value", type);
      return IXAU_E_ARG;
  }
}

// The heap hook is replaced together with the table, so allocations and texture calls never use
// two different tables.
int32_t ixau_set_callbacks(const ixau_texture_callbacks *callbacks) {
  settings.callbacks = callbacks;
  ixau_heap_set_hook(callbacks);
  return IXAU_OK;
}

const ixau_texture_callbacks *ixau_get_callbacks(void) { return settings.callbacks; }

// The command decides how many arguments are read and of which types, and nothing can check them,
// so a caller must pass exactly the types its case names. Cases leave by break so that va_end
// runs.
int32_t ixau_command(int32_t command, ...) {
  va_list ap;
  va_start(ap, command);
  int32_t result = IXAU_OK;
  switch (command) {
    case IXAU_CMD_SET_LOG_HOOK: {
      // Read into a local first, because the order in which function arguments are evaluated is
      // not fixed and two va_arg in one call could swap. The other cases do the same.
      uint32_t index = va_arg(ap, uint32_t);
      ixauloc_set_log(index, va_arg(ap, ixau_log_hook));
      break;
    }
    case IXAU_CMD_RENDER_DEBUG: {
      uint32_t mask = va_arg(ap, uint32_t);
      settings.render_debug = (settings.render_debug & ~mask) | va_arg(ap, uint32_t);
      break;
    }
    case IXAU_CMD_GET_VERSION_TEXT:
      *va_arg(ap, const char **) = version_text;
      break;
    case IXAU_CMD_GET_DATA_VERSION: {
      int32_t data_type = va_arg(ap, int32_t);
      int32_t value_type = va_arg(ap, int32_t);
      // The status needs no look: an unknown type pair ends in the fatal log and does not come
      // back as an argument error.
      ixau_get_valid_data_version(data_type, value_type, va_arg(ap, int32_t *));
      break;
    }
    case IXAU_CMD_SET_DATA_VERSION: {
      int32_t data_type = va_arg(ap, int32_t);
      int32_t value_type = va_arg(ap, int32_t);
      ixau_set_valid_data_version(data_type, value_type, va_arg(ap, int32_t));
      break;
    }
    case IXAU_CMD_GET_DRAWN_LAYER: {
      // A priority layer of 0 means none is set, and then the player's current layer is the
      // answer.
      int32_t layer = ixau_render.priority_layer;
      *va_arg(ap, int32_t *) = layer ? layer : ixa_get_current_layer();
      break;
    }
    case IXAU_CMD_GET_TEXTURE_CONFIG: {
      int32_t texture = va_arg(ap, int32_t);
      ixau_get_texture_config_local(texture, va_arg(ap, const char **));
      break;
    }
    default:
      ixau_log_warning(ixau_module_boot, "%s(%d) unknown command", "ixau_command", command);
      result = IXAU_E_ARG;
      break;
  }
  va_end(ap);
  return result;
}

}  // extern "C"
