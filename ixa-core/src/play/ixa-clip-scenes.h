// Scenes and frame labels of a movie clip as scripts see them: the clip's
// scene and label members, the scene steps, and the Scene and FrameLabel
// records they hand out.
#ifndef IXA_CLIP_SCENES_H
#define IXA_CLIP_SCENES_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-play-work.h"

enum { IXA_TYPE_FRAME_LABEL = 142, IXA_TYPE_SCENE = 143 };

// Both records start with their 16-bit share count; names point into the
// loaded data and are not owned.
typedef struct ixa_frame_label {
  int16_t share_count;
  uint16_t name_id;  // built-in name of the name, 0 for none
  int32_t frame;     // relative to the scene it was made for
  const char *name;
} ixa_frame_label;

typedef struct ixa_scene {
  int16_t share_count;
  uint16_t name_id;
  uint16_t start, frames;
  const uint8_t *timeline;  // for its labels
  ixa_data *data;           // the string area of the names
  const char *name;         // null: the scene without a name
} ixa_scene;

void ixa_clip_scenes_init(void);
// currentScene, scenes, currentLabel, currentFrameLabel, currentLabels
// (read) and nextScene, prevScene (called) of a movie clip: 0, -4 for
// another member, or a refusal status.
int32_t ixa_clip_scene_member(ixa_play_work *w, ixa_native_call *call);
// Members of the records: 0, or -4 for another name or a missing record.
int32_t ixa_scene_member(ixa_scene *s, ixa_native_call *call);
int32_t ixa_frame_label_member(ixa_frame_label *l, ixa_native_call *call);

#endif
