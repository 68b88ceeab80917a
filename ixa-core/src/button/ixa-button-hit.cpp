// Whether a point hits a button: through its hit-test records, each under
// the current matrix times the record's own. Records naming characters the
// data lacks, or characters no hit test knows, are reported and miss.
#include "ixa-button.h"
#include "ixa-display.h"
#include "ixa-hit.h"
#include "ixa-log.h"
#include "ixa-render-state.h"
#include "ixa-text.h"

static const char kModule[] = "ixa-button";

// The character of one hit-test record, under the current matrix.
static bool record_hit(ixa_play_work *button, ixa_tag *tag, const float *point) {
  uint32_t code = ixa_tag_code(tag);
  switch (code) {
    case IXA_TAG_DEFINE_SPRITE:
    case IXA_TAG_DEFINE_BUTTON: return false;
    case IXA_TAG_DEFINE_TEXT: return ixa_text_static_hit(tag, point, button->data);
    // Text fields and morphs answer through the play work that shows them;
    // a hit-test record has none.
    case IXA_TAG_DEFINE_EDIT_TEXT:
    case IXA_TAG_DEFINE_MORPH_SHAPE: return false;
    case IXA_TAG_DEFINE_SHAPE: {
      ixa_shape_prepare_character(button->data, tag);
      const auto *shape = static_cast<const ixa_shape_character *>(tag->work);
      return shape && ixa_host_shape_check_on_point(&shape->shape, ixa_render_matrix_top(), point);
    }
  }
  ixa_log_error(kModule, "Unknown tag type(=%d:%s) to hit check", (int)code, ixa_tag_get_name(code));
  return false;
}

ixa_play_work *ixa_button_hit_test(ixa_play_work *button, const ixa_tag *definition, const float *point) {
  if (button->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_HIDDEN)) return nullptr;
  if (ixa_button_is_script_made(button)) return ixa_button_script_hit_test(button, point);
  ixa_button_data data;
  if (!button->data || !ixa_button_data_open(&data, definition)) return nullptr;
  for (int32_t i = 0; i < data.records; i++) {
    ixa_button_record r;
    if (!ixa_button_data_record(&data, i, &r) || !(r.flags & IXA_BUTTON_HIT)) continue;
    ixa_tag *tag = ixa_data_find_character(&button->data->index, r.character);
    if (!tag) {
      ixa_log_error(kModule, "mouse check src hit character(id=%d) can not find", (int)r.character);
      continue;
    }
    ixa_render_stack_push(&ixa_render.matrix);
    ixa_render_matrix_multiply(r.matrix);
    bool hit = record_hit(button, tag, point);
    ixa_render_stack_pop(&ixa_render.matrix);
    if (hit) return button;
  }
  return nullptr;
}
