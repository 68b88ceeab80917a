// Where the mode select's payment plates stand on the screen, for the runs
// that look at them: the first panel's place and, inside it, the clip the
// game attaches the plates' movie to.
#ifndef APP_TESTS_PAYMENT_PLATES_H
#define APP_TESTS_PAYMENT_PLATES_H

#include <string>

#include "picture-check.h"

namespace app_test {

inline bool FirstPanelPlatesOrigin(const picture_check::Layout &layout, picture_check::Rect *origin,
                                   std::string *error) {
  picture_check::Rect panel, plates;
  if (!picture_check::FindRegion(layout, "mode_select/panel_01_usr", &panel, error) ||
      !picture_check::FindRegion(layout, "panel1/tessum_credit_usr", &plates, error))
    return false;
  *origin = {panel.x + plates.x, panel.y + plates.y, plates.width, plates.height};
  return true;
}

}  // namespace app_test

#endif
