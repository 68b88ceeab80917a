// Tag records: the character id each kind of tag defines, and the release
// of the runtime work a tag owns.
#include "ixa-tag.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-image-record.h"
#include "ixa-log.h"

// Finds the character id a tag defines and frees the runtime work attached to it. The id normally
// comes from the tag's body at an offset set by its kind, but bitmaps and shapes give it from
// their work once they have one. Release picks the way to free by the tag's code, so it must read
// the code before it clears the record.
static const char kModule[] = "ixa-types";

static uint16_t body_u16(const ixa_tag *tag, uint32_t offset) {
  // Both bytes of the id must lie in the body: offset 4 needs a length of at least 6.
  if (!tag->body || ixa_tag_length(tag) < offset + 2) return IXA_NO_CHARACTER;
  uint16_t id;
  // Copied bytewise because the body gives no promise of 16-bit alignment.
  memcpy(&id, tag->body + offset, sizeof id);
  return id;
}

// The index counts 16-bit units, so index 1 reads bytes 2 and 3. The caller checks that work is
// not null.
static uint16_t work_u16(const ixa_tag *tag, uint32_t index) {
  uint16_t id;
  memcpy(&id, static_cast<const uint8_t *>(tag->work) + 2 * index, sizeof id);
  return id;
}

uint16_t ixa_tag_get_character_id(const ixa_tag *tag) {
  uint32_t code = ixa_tag_code(tag);
  switch (code) {
    case IXA_TAG_DEFINE_FONT:
    case IXA_TAG_DEFINE_SPRITE:
    case IXA_TAG_DEFINE_BUTTON:
    case IXA_TAG_DEFINE_TEXT:
      return body_u16(tag, 2);
    case IXA_TAG_DEFINE_EDIT_TEXT:
    case IXA_TAG_DEFINE_MORPH_SHAPE:
    case IXA_TAG_DEFINE_SOUND:
      return body_u16(tag, 4);
    case IXA_TAG_DEFINE_BITS:
      return tag->work ? work_u16(tag, 1) : body_u16(tag, 4);
    case IXA_TAG_DEFINE_SHAPE:
      return tag->work ? work_u16(tag, 0) : body_u16(tag, 2);
    // These kinds define no character; listing them keeps them out of the error log below.
    case IXA_TAG_DO_ACTION:
    case IXA_TAG_DEFINE_BUTTON_SOUND:
    case IXA_TAG_PLACE_OBJECT:
    case IXA_TAG_REMOVE_OBJECT:
    case IXA_TAG_START_SOUND:
    case IXA_TAG_PLACE_CAMERA:
    case IXA_TAG_SCALING_GRID:
      return IXA_NO_CHARACTER;
    default:
      ixa_log_error(kModule, "unknown tag group(%d:%s) to get id", (int)code, ixa_tag_get_name(code));
      return IXA_NO_CHARACTER;
  }
}

void ixa_tag_clear(ixa_tag *tag) { *tag = {}; }

void ixa_tag_clear_array(ixa_tag *tags, int32_t count) {
  for (int32_t i = 0; i < count; i++) ixa_tag_clear(&tags[i]);
}

// Kinds whose work belongs to a runtime record (font, sprite, button,
// text, bitmap, shape, sound); other kinds never carry one.
static bool owns_work(uint32_t code) {
  return code >= IXA_TAG_DEFINE_FONT && code <= IXA_TAG_DEFINE_VIDEO &&
         code != IXA_TAG_DO_ACTION && code != IXA_TAG_DEFINE_BUTTON_SOUND;
}

void ixa_tag_release(ixa_tag *tag) {
  uint32_t code = ixa_tag_code(tag);
  if (tag->work && !owns_work(code))
    ixa_log_warning(kModule, "remain tag work(%d:%s).", (int)code, ixa_tag_get_name(code));
  // A bitmap's work is an image record with a release function of its own; other work is one plain
  // heap block.
  if (tag->work && code == IXA_TAG_DEFINE_BITS)
    ixa_image_record_release(static_cast<ixa_image_record *>(tag->work));
  else if (tag->work)
    ixa_free(tag->work);
  // Nulls the work pointer, so releasing the same record again frees nothing.
  ixa_tag_clear(tag);
}
