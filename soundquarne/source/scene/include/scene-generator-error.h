// The generator screens' error window: a framed window with one text line
// over a dimming background, brought in, held and taken out again by three
// calls of Setup. The text is set through its font component "text".
#ifndef SCENE_GENERATOR_ERROR_H
#define SCENE_GENERATOR_ERROR_H

#include "app-2d-component.h"

class CGeneratorError_OLD : public C2DComponent {
 public:
  ~CGeneratorError_OLD() override;
  void Setup() override;
};

#endif
