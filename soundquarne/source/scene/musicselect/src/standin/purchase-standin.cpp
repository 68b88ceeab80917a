// The purchase window's stand-in refuses every purchase, logged.
#include "musicselect-purchase.h"

#include "kzm-log.h"

namespace MusicSelectComponent {

CMusicSelectInput::Result CMusicSelectInput::Open(const MusicSelection &selection) {
  log_warning("MusicSelect", "mid%d-%d: purchases are not available on this cabinet: nothing bought",
              selection.music_id, selection.difficulty);
  result_ = kRefused;
  return result_;
}

}  // namespace MusicSelectComponent
