// The wait of the cabinets matched in the shop before they browse: the
// message window comes in with its guide text, the choices received in an
// earlier select are dropped once it stands, the network system aligns
// the members (a member that leaves ends the wait for the others), and
// the window goes out. A missing window has passed every label at once.
#ifndef MUSICSELECT_MATCHING_SYNC_H
#define MUSICSELECT_MATCHING_SYNC_H

#include <cstdint>

#include "ui-kazari-font.h"

class CNetworkSystem;
namespace TL2D {
class CLayer;
}

namespace MusicSelectComponent {

class CMatchingSyncWait {
 public:
  enum Phase { kWindowIn, kAligning, kWindowOut, kDone };

  // The window's guide text on its "text2_usr"; none without a window.
  void Setup(TL2D::CLayer *window);
  void Release();
  void Start(CNetworkSystem *network);
  // One frame; true once the members are aligned and the window is out.
  bool Step();
  void Draw();
  Phase GetPhase() const { return phase_; }

 private:
  void SetPhase(Phase phase);
  void WindowIn();
  void WindowOut();

  TL2D::CLayer *window_ = nullptr;
  CNetworkSystem *network_ = nullptr;
  CULKazariFont text_;
  Phase phase_ = kDone;
  bool firstFrame_ = false;
};

}  // namespace MusicSelectComponent

#endif
