// The crew get window's recording form: it shows one frame and closes.
#include "kzm-log.h"
#include "scene-crew-get-window.h"

CCrewGetWindow::CCrewGetWindow() {
  CMenuComponentBase::SetActive(false);
  CMenuComponentBase::SetVisible(false);
}

bool CCrewGetWindow::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  CMenuComponentBase::SetActive(false);
  CMenuComponentBase::SetVisible(false);
  return true;
}

void CCrewGetWindow::SetCrew(int32_t crew, int32_t first_clear_crew) {
  crew_ = crew;
  first_clear_crew_ = first_clear_crew;
}

void CCrewGetWindow::OpenIfAny() {
  if (crew_ <= 0 && first_clear_crew_ <= 0) return;
  log_info("CCrewGetWindow", "crew %d first clear %d", crew_, first_clear_crew_);
  ++opened_;
  shown_ = false;
  CMenuComponentBase::SetActive(true);
  CMenuComponentBase::SetVisible(true);
}

bool CCrewGetWindow::Update() {
  if (!IsActive()) return false;
  if (shown_) {
    CMenuComponentBase::SetActive(false);
    CMenuComponentBase::SetVisible(false);
  }
  shown_ = true;
  return IsActive();
}
