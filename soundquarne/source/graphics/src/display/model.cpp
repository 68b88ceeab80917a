// The model's reference to its interface.
#include "tl2d-model.h"

CModel::~CModel() {
  if (interface_ != nullptr) interface_->Release();
}

void CModel::SetInterface(IUnknown *object) {
  if (interface_ != nullptr && interface_ != object) interface_->Release();
  interface_ = object;
}
