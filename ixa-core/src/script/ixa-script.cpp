// The script engines' player-wide state: the class table is built, the
// pending messages and the call depth start empty.
#include "ixa-script.h"

#include "ixa-abc-vm.h"
#include "ixa-accessibility.h"
#include "ixa-action-run.h"
#include "ixa-bitmap-data.h"
#include "ixa-class-table.h"
#include "ixa-clip-scenes.h"
#include "ixa-date.h"
#include "ixa-error.h"
#include "ixa-event-listener.h"
#include "ixa-global.h"
#include "ixa-loader.h"
#include "ixa-graphics-data.h"
#include "ixa-motion.h"
#include "ixa-namespace.h"
#include "ixa-regexp.h"
#include "ixa-script-status.h"
#include "ixa-shared-object.h"
#include "ixa-sound.h"
#include "ixa-str32.h"
#include "ixa-tween.h"
#include "ixa-xml.h"

// Sets up and clears the state that both script engines share, and maps C text to built-in name
// ids. The start also registers, by type, the functions that release script values of certain
// classes, so it has to run before such values are let go.
void ixa_script_init(void) {
  ixa_class_data_init();
  ixa_error_clear_pending();
  ixa_action_clear_pending();
  // The count is a static that outlives a player, so a leftover would bring the next scripts
  // closer to IXA_SCRIPT_MAX_DEPTH.
  ixa_script_restore_depth(0);
  ixa_variant_set_class_release(IXA_TYPE_ACCESSIBILITY, ixa_accessibility_release);
  ixa_variant_set_class_release(IXA_TYPE_NAMESPACE, ixa_name_pair_release);
  ixa_variant_set_class_release(IXA_TYPE_QNAME, ixa_name_pair_release);
  ixa_date_init();
  ixa_regexp_init();
  ixa_motion_init();
  ixa_sound_init();
  ixa_variant_set_class_release(IXA_TYPE_FUNCTION, ixa_abc_closure_release);
  ixa_clip_scenes_init();
  ixa_graphics_data_init();
  ixa_variant_set_class_release(IXA_TYPE_BITMAP_DATA, ixa_bitmap_data_value_release);
  ixa_xml_init();
  ixa_variant_set_record_release(IXA_TYPE_LISTENER_LIST, ixa_event_listener_list_release);
  ixa_variant_set_class_release(IXA_TYPE_APPLICATION_DOMAIN, ixa_domain_release);
  ixa_variant_set_class_release(IXA_TYPE_LOADER_CONTEXT, ixa_loader_context_release);
}

void ixa_script_term(void) {
  ixa_global_alias_clear();
  ixa_tween_list_free();
  ixa_animator_registry_free();
  ixa_shared_object_store_release();
  ixa_error_clear_pending();
  ixa_action_clear_pending();
}

int32_t ixa_script_name_id(const char *text) {
  alignas(4) char padded[64];
  // A length of 64 or more does not fit the buffer, so the text is answered as no built-in name
  // instead of being looked up cut short.
  if (ixa_str32_from_text(padded, text, sizeof padded) >= (int32_t)sizeof padded) return 0;
  int32_t id = ixa_builtin_name_find(padded);
  return id >= IXA_NAME_FIRST ? id : 0;
}
