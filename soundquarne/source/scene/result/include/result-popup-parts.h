// What the track result's pop-ups share: the protocol the scene drives
// them by, their 1.5 scale, the jacket at two thirds of its size on every
// instance of a clip, the fitted texts on a placeholder, and the sound
// cues tied to a layer's frames.
#ifndef RESULT_POPUP_PARTS_H
#define RESULT_POPUP_PARTS_H

#include <cstdint>

#include "app-menu-component.h"
#include "gamehelper-jacket.h"

class CULKazariFont;
namespace TL2D {
class CLayer;
}

// Started, closable (with the edge: it became so in the last update) and
// a skip request, which tells whether it is new.
class CResultPopUpBase : public CMenuComponentBase {
 public:
  bool IsStarted() const { return started_; }
  bool IsClosable(bool edge) const { return edge ? closableEdge_ : closable_; }
  bool RequestSkip() {
    bool fresh = !skip_;
    skip_ = true;
    return fresh;
  }

 protected:
  bool closable_ = false, closableEdge_ = false, skip_ = false, started_ = false;
};

constexpr float kPopupScale = 1.5f;
constexpr int32_t kPopupJacketKind = 2;

// The normal-size jacket; a missing one shows the data error.
JacketHandle AcquirePopupJacket(int32_t musicId, int32_t difficulty);
void SetPopupJacket(TL2D::CLayer *layer, const char *clip, const JacketHandle &jacket);
// The style followed by the text (shown as it stands), in the music font
// set, fitted into the placeholder.
CULKazariFont *CreatePopupText(TL2D::CLayer *layer, int32_t priority, const char *placeholder, const char *style,
                               const char *text);

// A system sound on the frame where the layer's root clip stands at the
// label's frame plus the offset.
struct PopupSoundCue {
  const char *label;
  int32_t offset;
  int32_t voice;
};

// Plays the cues of a visible layer once per frame it reaches: a layer
// that stands still does not repeat them.
class PopupCuePlayer {
 public:
  void Play(TL2D::CLayer *layer, const PopupSoundCue *cues, int32_t count);

 private:
  int32_t lastFrame_ = -1;
};

#endif
