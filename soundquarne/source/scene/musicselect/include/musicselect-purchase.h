// Stand-in of the chart purchase window until it is built: it buys
// nothing. Opening it on a chart ends at once as a refusal, so the scene
// tells the player and the blocks, catalog and locks stay as they were.
#ifndef MUSICSELECT_PURCHASE_H
#define MUSICSELECT_PURCHASE_H

#include "musicselect-selection.h"

namespace MusicSelectComponent {

class CMusicSelectInput {
 public:
  enum Result { kNone, kBought, kRefused };
  // Always kRefused here: nothing is deducted or unlocked.
  Result Open(const MusicSelection &selection);
  Result GetResult() const { return result_; }

 private:
  Result result_ = kNone;
};

}  // namespace MusicSelectComponent

#endif
