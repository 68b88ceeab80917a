// A model: one reference-counted device interface, of which the model
// holds one reference while it is set.
#ifndef TL2D_MODEL_H
#define TL2D_MODEL_H

#include "d3d9lite/d3d9.h"

class CModel {
 public:
  CModel() = default;
  ~CModel();
  CModel(const CModel &) = delete;
  CModel &operator=(const CModel &) = delete;

  // Takes over the caller's reference; an earlier interface is released.
  void SetInterface(IUnknown *object);
  IUnknown *GetInterface() const { return interface_; }

 private:
  IUnknown *interface_ = nullptr;
};

#endif
