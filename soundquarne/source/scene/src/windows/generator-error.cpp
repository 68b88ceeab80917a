// The generator error window's three steps: in, with its sound, the window
// and the dimming background waiting for their loops; held; and out, with
// its sound, both waiting for their ends. Any later call resets it.
#include "scene-generator-error.h"

#include "app-layer-component.h"
#include "tlsound-ctrl.h"

namespace {

constexpr char kGeneratorErrorPackage[] = "ver05/gene_error.ifs";
constexpr int32_t kGeneratorErrorMaskPackage = 8;
constexpr int32_t kGeneratorErrorBasePriority = 31, kGeneratorErrorMaskPriority = 32, kGeneratorErrorTextPriority = 30;
constexpr int32_t kGeneratorErrorInVoice = 89, kGeneratorErrorOutVoice = 93, kGeneratorErrorBank = 3;
constexpr float kGeneratorErrorWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void PlayGeneratorErrorVoice(int32_t voice) {
  TLSoundLib2017::CtrlSound::Get().PlayVoice(kGeneratorErrorBank, voice, false);
}

}  // namespace

CGeneratorError_OLD::~CGeneratorError_OLD() { ClearAll(); }

void CGeneratorError_OLD::Setup() {
  const int32_t step = GetStep() + 1;
  SetStep(step);
  switch (step) {
    case 0: {
      FindPackage(kGeneratorErrorPackage, 5);
      AddLayerComponent("base", kGeneratorErrorPackage, "error", kGeneratorErrorBasePriority, 1, "in");
      AddFontComponent("text", kGeneratorErrorTextPriority, "base", "text_usr", kGeneratorErrorWhite, true, 5, "%s", "");
      AddLayerComponent("mask", kGeneratorErrorMaskPackage, "confirmation_bg", kGeneratorErrorMaskPriority, 1, "in");
      PlayGeneratorErrorVoice(kGeneratorErrorInVoice);
      for (const char *layer : {"base", "mask"}) {
        if (CLayerComponent *part = GetLayerComponent(layer)) part->Show();
        SetLabelTrigger(layer, "loop");
      }
      return;
    }
    case 1:
      SetIdleState();
      return;
    case 2:
      PlayGeneratorErrorVoice(kGeneratorErrorOutVoice);
      for (const char *layer : {"base", "mask"}) {
        if (CLayerComponent *part = GetLayerComponent(layer)) part->GotoRootLabel("out", false);
        SetLabelTrigger(layer, "out_end");
      }
      return;
    default:
      ResetState();
      return;
  }
}
