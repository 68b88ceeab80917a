// The wait for printed cards of generated music at the end of a play:
// whether any is pending, and what the print error window then says. The
// card printer never reports ready on this cabinet, so a printing card
// shows the error message.
#ifndef RESULT_GENERATOR_PRINT_H
#define RESULT_GENERATOR_PRINT_H

#include <cstdint>
#include <string>

enum GeneratorPrintState : int32_t {
  kGeneratorPrintIdle = 0,    // no generated card pending
  kGeneratorPrintError = 1,   // printing while the printer is not ready, or a failed card
  kGeneratorPrinting = 2,     // printing on a ready printer
};

// Over every slot of a generated card (kind 5).
GeneratorPrintState GetGeneratorPrintState();

struct GeneratorErrorText {
  const char *titleTexture;
  std::string message;
};
// The window's title texture and message for a state other than idle;
// the printer's error detail goes into the error message. False when idle.
bool GetGeneratorErrorText(GeneratorPrintState state, const char *printerError, GeneratorErrorText *out);

#endif
