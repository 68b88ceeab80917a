// The timeline methods of movie clips as scripts call them, the goto of
// the older dialect's goto action, and the action engine that hands the
// actions of frame scripts to movie clips.
#ifndef IXA_CLIP_METHODS_H
#define IXA_CLIP_METHODS_H

#include <stdint.h>

#include "ixa-action-run.h"
#include "ixa-native-call.h"
#include "ixa-play-work.h"

enum {
  IXA_METHOD_ADD_FRAME_SCRIPT = 1068,
  IXA_METHOD_STOP = 1088,
  IXA_METHOD_PLAY = 1089,
  IXA_METHOD_GOTO_AND_PLAY = 1090,
  IXA_METHOD_GOTO_AND_STOP = 1091,
  IXA_METHOD_PREV_FRAME = 1092,
  IXA_METHOD_NEXT_FRAME = 1093,
  IXA_METHOD_GET_INSTANCE_AT_DEPTH = 1125,
  IXA_METHOD_NEXT_SCENE = 1128,
  IXA_METHOD_PREV_SCENE = 1129
};

// Statuses of the timeline methods beside 0 and -4 (not a method here).
enum { IXA_CLIP_NO_TIMELINE = -7, IXA_CLIP_BAD_FRAME = -18 };

// The frame index a frame value names (a number from 1, a label, or a
// numeric text from 1), moved by `offset`; with `label_only` every value
// is a label. 0, or the status the caller answers.
int32_t ixa_clip_frame_of(ixa_play_work *w, const ixa_variant *value, int32_t offset, bool label_only,
                          const char *member, int32_t *frame);
// Goes to a frame index and plays or stops, in the order the clip's
// dialect runs the new frame's scripts.
void ixa_clip_move_to(ixa_play_work *w, int32_t frame, bool play);
// Goes to the frame a value names, then plays or stops.
int32_t ixa_clip_goto(ixa_play_work *w, const ixa_variant *value, int32_t offset, bool play,
                      const char *member);
// addFrameScript, stop, play, gotoAndPlay, gotoAndStop (a newer clip's frame numbers count
// in the named or current scene), prevFrame, nextFrame, getInstanceAtDepth,
// nextScene and prevScene.
int32_t ixa_clip_call_method(ixa_play_work *w, ixa_native_call *call);

extern const ixa_action_engine ixa_clip_action_engine;

void ixa_play_script_init(void);

#endif
