// Frame and label queries of a handle's first instance. A value the
// player cannot give reads as 0, so a missing label lies at frame 0.
#include "clip/clip-instances.h"
#include "tl2d-movie-clip.h"

namespace TL2D {
namespace {

int32_t ReadInt(ixa_mc_id clip, uint32_t property) {
  int32_t value = 0;
  // The explicit 0 keeps the fallback independent of what a failed read may have left in value.
  if (ixa_mc_get(clip, property, &value) < 0) return 0;
  return value;
}

int32_t ReadLabelFrame(ixa_mc_id clip, uint32_t property, const char *label) {
  int32_t frame = 0;
  if (ixa_mc_get(clip, property, label, &frame) < 0) return 0;
  return frame;
}

// Reads into locals first, so a failed read leaves the caller's variables untouched. Either output
// may be null when it is not wanted.
bool ReadLabel(ixa_mc_id clip, uint32_t property, int32_t index, const char **name, int32_t *frame) {
  const char *readName = nullptr;
  int32_t readFrame = 0;
  // The index goes to the player as unsigned, so -1 arrives as 4294967295.
  if (ixa_mc_get(clip, property, static_cast<uint32_t>(index), &readName, &readFrame) < 0) return false;
  if (name != nullptr) *name = readName;
  if (frame != nullptr) *frame = readFrame;
  return true;
}

const char *LabelName(ixa_mc_id clip, uint32_t property, int32_t index) {
  const char *name = nullptr;
  // The result can be ignored because name keeps its null when the read fails; LabelFrameByIndex
  // relies on its preset 0 in the same way.
  ReadLabel(clip, property, index, &name, nullptr);
  return name;
}

int32_t LabelFrameByIndex(ixa_mc_id clip, uint32_t property, int32_t index) {
  int32_t frame = 0;
  ReadLabel(clip, property, index, nullptr, &frame);
  return frame;
}

}  // namespace

int32_t CMovieClip::GetCurrentFrame() const { return ReadInt(clipId_, kClipCurrentFrame); }
int32_t CMovieClip::GetFrameCount() const { return ReadInt(clipId_, kClipFrameCount); }
int32_t CMovieClip::GetFrameValue() const { return ReadInt(clipId_, kClipFrameValue); }
int32_t CMovieClip::GetLabelCount() const { return ReadInt(clipId_, kClipLabelCount); }

const char *CMovieClip::GetLabelName(int32_t index) const { return LabelName(clipId_, kClipLabelByIndex, index); }

int32_t CMovieClip::GetLabelFrameByIndex(int32_t index) const {
  return LabelFrameByIndex(clipId_, kClipLabelByIndex, index);
}

// The returned bool tells a label that really lies at frame 0 from a failed read, which
// GetLabelFrameByIndex cannot do.
bool CMovieClip::GetLabelInfo(int32_t index, const char **name, int32_t *frame) const {
  return ReadLabel(clipId_, kClipLabelByIndex, index, name, frame);
}

int32_t CMovieClip::GetLabelFrame(const char *label) const { return ReadLabelFrame(clipId_, kClipLabelFrame, label); }

int32_t CMovieClip::GetScriptLabelCount() const { return ReadInt(clipId_, kClipScriptLabelCount); }

const char *CMovieClip::GetScriptLabelName(int32_t index) const {
  return LabelName(clipId_, kClipScriptLabelByIndex, index);
}

int32_t CMovieClip::GetScriptLabelFrameByIndex(int32_t index) const {
  return LabelFrameByIndex(clipId_, kClipScriptLabelByIndex, index);
}

bool CMovieClip::GetScriptLabelInfo(int32_t index, const char **name, int32_t *frame) const {
  return ReadLabel(clipId_, kClipScriptLabelByIndex, index, name, frame);
}

int32_t CMovieClip::GetScriptLabelFrame(const char *label) const {
  return ReadLabelFrame(clipId_, kClipScriptLabelFrame, label);
}

// With 30 frames this holds from frame 29 on. If neither value can be read it compares 0 with -1
// and is also true.
bool CMovieClip::IsAtLastFrame() const { return GetCurrentFrame() >= GetFrameCount() - 1; }

// A missing label reads as frame 0, so this is also true for it while the clip stands on frame 0.
bool CMovieClip::IsAtFrameLabel(const char *label) const { return GetCurrentFrame() == GetLabelFrame(label); }

// Includes the label's own frame. For a missing label any frame from 0 up counts as past.
bool CMovieClip::IsPastLabel(const char *label) const { return GetCurrentFrame() >= GetLabelFrame(label); }

bool CMovieClip::IsBetweenInOut() const {
  int32_t frame = GetCurrentFrame();
  // The range includes "in" and excludes "out": with labels at 10 and 20, frames 10 to 19 pass and
  // 20 does not. A missing "out" reads as 0, so no frame from 0 up passes; a missing "in" starts
  // the range at frame 0.
  return frame >= GetLabelFrame("in") && frame < GetLabelFrame("out");
}

}  // namespace TL2D
