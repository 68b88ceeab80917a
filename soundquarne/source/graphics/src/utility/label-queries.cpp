// Where a timeline stands against its labels. A label the timeline does
// not have counts as frame 0; frames compare as unsigned 32-bit numbers,
// so a negative label frame plus offset is never reached.
#include <cstring>

#include "tl2d-graphic-utility.h"

namespace GraphicUtility {
namespace {

constexpr const char *kEndDecideLabel = "end_decide";

uint32_t LabelFrame(const TL2D::CMovieClip *clip, const char *label) {
  int32_t frame = clip->GetLabelFrame(label);
  return static_cast<uint32_t>(frame > 0 ? frame : 0);
}

bool ClipPastLabel(const TL2D::CMovieClip *clip, const char *label, int32_t offset) {
  if (clip == nullptr || label == nullptr) return false;
  uint32_t current = static_cast<uint32_t>(clip->GetCurrentFrame());
  // Standing on the frame already counts as past it: with the label at 10 and an offset of 5 the
  // answer turns true on frame 15.
  return current >= LabelFrame(clip, label) + static_cast<uint32_t>(offset);
}

}  // namespace

bool IsLayerPastLabel(const TL2D::CLayerBase *layer, const char *label, int32_t offset) {
  return layer != nullptr && ClipPastLabel(layer->GetRootClip(), label, offset);
}

bool IsLayerAtLabel(const TL2D::CLayerBase *layer, const char *label, int32_t offset) {
  if (layer == nullptr || label == nullptr) return false;
  const TL2D::CMovieClip *root = layer->GetRootClip();
  return static_cast<uint32_t>(root->GetCurrentFrame()) ==
         LabelFrame(root, label) + static_cast<uint32_t>(offset);
}

// The span is half open: labels at 10 and 20 cover frames 10 to 19. A missing first label opens
// the span at frame 0; a missing second one ends it at 0, so the answer is false.
bool IsLayerBetweenLabels(const TL2D::CLayerBase *layer, const char *first, const char *second) {
  if (layer == nullptr || first == nullptr || second == nullptr) return false;
  const TL2D::CMovieClip *root = layer->GetRootClip();
  uint32_t current = static_cast<uint32_t>(root->GetCurrentFrame());
  return LabelFrame(root, first) <= current && current < LabelFrame(root, second);
}

bool IsClipPastLabel(const TL2D::CMovieClip *clip, const char *label, int32_t offset) {
  return ClipPastLabel(clip, label, offset);
}

// This query reads the label frame directly, so a negative frame answers false here instead of
// counting as frame 0.
bool IsClipInLabel(const TL2D::CMovieClip *clip, const char *label) {
  int32_t start = clip ? clip->GetLabelFrame(label) : -1;
  if (start < 0) return false;
  int32_t frame = clip->GetCurrentFrame(), next = clip->GetFrameCount();
  for (int32_t i = 0; i < clip->GetLabelCount(); ++i) {
    int32_t at = clip->GetLabelFrameByIndex(i);
    // Finds the nearest later label whatever the index order, ignoring others on the start frame.
    // Labels at 0, 10 and 25 give label 10 the frames 10 to 24; the last label runs to the clip's
    // end.
    if (at > start && at < next) next = at;
  }
  return frame >= start && frame < next;
}

int32_t GetEndDecideLength(const TL2D::CLayerBase *layer) {
  if (layer == nullptr) return 0;
  const TL2D::CMovieClip *root = layer->GetRootClip();
  int32_t count = root->GetLabelCount();
  for (int32_t i = 0; i < count; i++) {
    const char *name = root->GetLabelName(i);
    if (name == nullptr || std::strcmp(name, kEndDecideLabel) != 0) continue;
    int32_t start = root->GetLabelFrameByIndex(i);
    // Relies on labels being indexed in frame order, as the next index is taken as the end. A
    // start of 40 and a next label at 55 give 15.
    int32_t end = i + 1 < count ? root->GetLabelFrameByIndex(i + 1) : root->GetFrameCount();
    return end - start;
  }
  return 0;
}

}  // namespace GraphicUtility
