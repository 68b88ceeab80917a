// A part of the total result that is no menu component, run in the scene's
// bindings like one: stepped and drawn every frame, freed with the scene.
#ifndef RESULT_TOTAL_BINDING_H
#define RESULT_TOTAL_BINDING_H

#include "app-menu-component.h"

namespace total {

template <class Part>
class COwnedBinding : public CMenuComponentBase {
 public:
  explicit COwnedBinding(Part *part) : part_(part) {}
  ~COwnedBinding() override { delete part_; }
  COwnedBinding(const COwnedBinding &) = delete;
  COwnedBinding &operator=(const COwnedBinding &) = delete;
  bool Update() override {
    part_->Update();
    return true;
  }
  void Draw() override { part_->Draw(); }

 private:
  Part *part_;
};

}  // namespace total

#endif
