// The total result's festival bonus cut-in: the bonus point panel's
// festival look over what the credit earned, shown once between the
// campaign lottery and the memorial offer. A play that earned nothing
// passes on in the state's first frame.
#include "device-input.h"
#include "tl2d-layer.h"
#include "total-result-scene.h"
#include "total/total-binding.h"
#include "ui-bonus-panel.h"

using Scene = CTotalResultScene;

CMenuComponentBase *CTotalResultScene::CreateSpecialBonus() {
  specialBonus_ = new CBonusPointPanel;
  specialBonus_->Create(kBonusPanelFestival);
  return new total::COwnedBinding(specialBonus_);
}

void Scene::StateFuncSpecialBonus() {
  Trace("StateFuncSpecialBonus");
  if (states_.GetStep() == 0) {
    specialBonus_->Fill();
    if (!specialBonus_->HasEntries()) {
      states_.SetNextState(&Scene::StateFuncMemorialSetup);
      return;
    }
    specialBonus_->Start();
    states_.SetStep(1);
    return;
  }
  if (!specialBonus_->IsFinished()) {
    if (IsStartHeld()) specialBonus_->RequestClose();
    return;
  }
  // The panel stops on its last frame still shown; its texts would stay
  // over the memorial offer.
  if (TL2D::CLayer *layer = specialBonus_->GetLayer()) layer->SetVisible(false);
  states_.SetNextState(&Scene::StateFuncMemorialSetup);
}
