// The crew get window as the story radar uses it: the crew and the
// first-clear crew it is asked to show. This form only records the ids,
// logs them and closes on the frame after it opened; it grants nothing.
#ifndef SCENE_CREW_GET_WINDOW_H
#define SCENE_CREW_GET_WINDOW_H

#include <cstdint>

#include "app-menu-component.h"

class CCrewGetWindow : public CMenuComponentBase {
 public:
  CCrewGetWindow();
  bool Create(int32_t priority) override;
  bool Update() override;

  void SetCrew(int32_t crew, int32_t first_clear_crew);
  // Opens when either crew is set; else stays inactive.
  void OpenIfAny();

  int32_t GetCrew() const { return crew_; }
  int32_t GetFirstClearCrew() const { return first_clear_crew_; }
  int32_t GetOpenCount() const { return opened_; }

 private:
  int32_t crew_ = 0, first_clear_crew_ = 0;
  int32_t opened_ = 0;
  bool shown_ = false;
};

#endif
