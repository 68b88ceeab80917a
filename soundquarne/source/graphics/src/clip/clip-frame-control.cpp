// Frame control of a handle's first instance. A handle without a clip, or
// an id the player no longer knows, is reported and changes nothing.
#include "clip/clip-instances.h"
#include "tl2d-log.h"
#include "tl2d-movie-clip.h"

namespace TL2D {
namespace {

constexpr const char *kClipTag = "TL2D_MovieClip";

// Picks one of four player commands from the two flags, so the frame and label versions share one
// decision. For example, deep = true and play = false give deepStop.
uint32_t PickGoto(bool deep, bool play, uint32_t deepPlay, uint32_t deepStop, uint32_t plainPlay,
                  uint32_t plainStop) {
  if (deep) return play ? deepPlay : deepStop;
  return play ? plainPlay : plainStop;
}

// The name only serves the report, where null is printed as an empty string. function and line are
// those of the caller's report site.
bool CheckKnown(ixa_mc_id clip, const char *name, const char *function, int32_t line) {
  if (IsClipKnown(clip)) return true;
  OutputErrorLog(kClipTag, "movieclip \"%s\"(%d) is invalid [func:%s,line:%d]", name != nullptr ? name : "",
                 clip, function, line);
  return false;
}

bool ReadCurrentFrame(ixa_mc_id clip, int32_t *frame) { return ixa_mc_get(clip, kClipCurrentFrame, frame) >= 0; }

// Holds every clip below on its frame; an unreadable clip keeps its
// frame but its children are still held.
void PauseBelow(ixa_mc_id clip) {
  // Visits the direct children through the sibling links; the recursive call then takes each
  // child's own subtree. A negative id ends the walk.
  for (ixa_mc_id child = ixa_mc_query(clip, IXA_MC_FIRST_CHILD); child >= 0;
       child = ixa_mc_query(child, IXA_MC_NEXT_SIBLING)) {
    int32_t frame = 0;
    // Sending a clip to the frame it is already on, with the stop command, holds it there.
    if (ReadCurrentFrame(child, &frame)) ixa_mc_goto(child, IXA_MC_GOTO_STOP, frame);
    PauseBelow(child);
  }
}

}  // namespace

bool CMovieClip::CheckValid(const char *function, int32_t line) const {
  if (IsValid()) return true;
  OutputErrorLog(kClipTag, "movieclip is invalid [%s][func:%s,line:%d]", path_, function, line);
  return false;
}

void GotoFrameById(ixa_mc_id clip, int32_t frame, bool deep, bool play, const char *name) {
  if (!CheckKnown(clip, name, "TL2D::CMovieClip::SetFrame", __LINE__)) return;
  // The command must fit the argument that follows: frame commands go with a number here, the
  // _LABEL ones with a string in GotoLabelById.
  ixa_mc_goto(clip, PickGoto(deep, play, IXA_MC_DEEP_GOTO_PLAY, IXA_MC_DEEP_GOTO_STOP, IXA_MC_GOTO_PLAY,
                             IXA_MC_GOTO_STOP),
              frame);
}

void GotoLabelById(ixa_mc_id clip, const char *label, bool deep, bool play, const char *name) {
  if (!CheckKnown(clip, name, "TL2D::CMovieClip::SetFrameLabel", __LINE__)) return;
  ixa_mc_goto(clip, PickGoto(deep, play, IXA_MC_DEEP_GOTO_PLAY_LABEL, IXA_MC_DEEP_GOTO_STOP_LABEL,
                             IXA_MC_GOTO_PLAY_LABEL, IXA_MC_GOTO_STOP_LABEL),
              label);
}

void CMovieClip::Play(bool deep) {
  if (CheckValid("TL2D::CMovieClip::Play", __LINE__)) ixa_mc_goto(clipId_, deep ? IXA_MC_DEEP_PLAY : IXA_MC_PLAY);
}

void CMovieClip::Pause(bool deep) {
  if (!CheckValid("TL2D::CMovieClip::Pause", __LINE__)) return;
  int32_t frame = 0;
  bool readable = ReadCurrentFrame(clipId_, &frame);
  // A deep pause skips this clip when its frame cannot be read, yet still goes on to its children.
  // A plain pause sends the command in either case.
  if (readable || !deep) ixa_mc_goto(clipId_, IXA_MC_GOTO_STOP, frame);
  if (deep) PauseBelow(clipId_);
}

void CMovieClip::Stop(bool deep) {
  if (CheckValid("TL2D::CMovieClip::Stop", __LINE__)) ixa_mc_goto(clipId_, deep ? IXA_MC_DEEP_STOP : IXA_MC_STOP);
}

void CMovieClip::SetFrame(int32_t frame, bool deep, bool play) {
  // The empty name means that a report from GotoFrameById identifies the clip by its id alone.
  if (CheckValid("TL2D::CMovieClip::SetFrame", __LINE__)) GotoFrameById(clipId_, frame, deep, play, "");
}

void CMovieClip::SetFrameLabel(const char *label, bool deep, bool play) {
  if (CheckValid("TL2D::CMovieClip::SetFrameLabel", __LINE__)) GotoLabelById(clipId_, label, deep, play, "");
}

void CMovieClip::SetNextFrame(bool deep) {
  if (CheckValid("TL2D::CMovieClip::SetNextFrame", __LINE__))
    ixa_mc_goto(clipId_, deep ? IXA_MC_DEEP_NEXT_FRAME : IXA_MC_NEXT_FRAME);
}

void CMovieClip::SetPrevFrame(bool deep) {
  if (CheckValid("TL2D::CMovieClip::SetPrevFrame", __LINE__))
    ixa_mc_goto(clipId_, deep ? IXA_MC_DEEP_PREV_FRAME : IXA_MC_PREV_FRAME);
}

// Needs no CheckValid, since GotoFrameById checks the id itself; passing path_ lets that report
// name the clip.
void CMovieClip::SetFrameToStart(bool deep, bool play) { GotoFrameById(clipId_, 0, deep, play, path_); }

void CMovieClip::SetFrameToEnd(bool deep, bool play) {
  // Frames count from 0, so a clip of 30 frames ends at frame 29. The count is read before
  // GotoFrameById checks the id; if an unknown clip reads as 0 frames, the check returns before
  // the resulting -1 is used.
  GotoFrameById(clipId_, GetFrameCount() - 1, deep, play, path_);
}

}  // namespace TL2D
