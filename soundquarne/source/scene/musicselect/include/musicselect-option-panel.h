// Stand-in of the level and option panel until it is built: it offers the
// decision alone (START plays the chart under it, the FX pair goes back to
// browsing) and changes no option; the guide line says so on the screen.
#ifndef MUSICSELECT_OPTION_PANEL_H
#define MUSICSELECT_OPTION_PANEL_H

#include <cstdint>

namespace MusicSelectComponent {

class CLevelOptionPanel {
 public:
  // Modes: 0 decision, 1 options only.
  void Open(int32_t mode);
  void Close() { open_ = false; }
  bool IsOpen() const { return open_; }
  // Only the decision mode has an item that decides.
  bool CanDecide() const { return open_ && mode_ == 0; }
  void Draw() const;

 private:
  bool open_ = false;
  int32_t mode_ = 0;
};

}  // namespace MusicSelectComponent

#endif
