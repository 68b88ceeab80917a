// Events the player raises by number: one queued call per object that
// listens for the event's name. The listener lists of the newer dialect's
// event dispatcher come with its interpreter; until then each listening
// display object gets one call that ends, when run, with the interpreter's
// error status.
#include "ixa-exec-state.h"
#include "ixa-log.h"
#include "ixa-play-events.h"

int32_t ixa_object_set_abc_property_event(ixa_object *o, int32_t number, int32_t row, const ixa_variant *) {
  if (number < 0 || number >= IXA_EV_COUNT) {
    ixa_log_error("ixa-event", "%s unknown event type[%d]", "ixa_object_set_abc_property_event", number);
    return -4;
  }
  uint16_t name = ixa_event_name_id(number);
  if (!name) return -4;
  ixa_name_key key = {nullptr, name, 0};
  if (!ixa_object_find_event_member(o, &key)) return -4;
  if (!ixa_type_is_display(o->type)) return -4;
  ixa_exec_state *state = ixa_exec_state_create((ixa_play_work *)o, nullptr, nullptr, row, IXA_EXEC_KIND_EVENT);
  state->this_value.sub = o->type;
  state->flags |= IXA_EXEC_AS3 | IXA_EXEC_EVENT_NAME;
  state->event_name = name;
  return 0;
}
