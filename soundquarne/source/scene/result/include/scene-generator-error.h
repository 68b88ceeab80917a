// The generator screens' error window: a framed window with one text line
// over a dimming background, brought in, held and taken out again by three
// calls of Setup. The text is set through its font component "text"; at
// the end of a play the total result sets title and text by the print
// state of the generated cards.
#ifndef SCENE_GENERATOR_ERROR_H
#define SCENE_GENERATOR_ERROR_H

#include "app-2d-component.h"
#include "result-generator-print.h"

class CGeneratorError_OLD : public C2DComponent {
 public:
  ~CGeneratorError_OLD() override;
  void Setup() override;
  // The title and the message of a print state; the idle state leaves both.
  void UpdateTexts(GeneratorPrintState state, const char *printerError);
};

#endif
