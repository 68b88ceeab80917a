// The generator error window's three steps, counted from Restart's 0 as
// every component counts them: in, with its sound, the window and the
// dimming background waiting for their loops; held; and out, with its
// sound, both waiting for their ends. Any later call resets it.
#include "scene-generator-error.h"

#include "app-font-component.h"
#include "app-layer-component.h"
#include "tl2d-graphic-utility.h"
#include "tlsound-ctrl.h"

namespace {

// Each call to Setup adds one to the stored step and does that step's work, so repeated calls open
// the window, hold it and send it out. The base and mask layers run side by side, each with its
// own label to wait for. UpdateTexts stands outside the steps: it fills the title picture and the
// message of the components that the first step created.
constexpr char kGeneratorErrorPackage[] = "ver05/gene_error.ifs";
constexpr int32_t kGeneratorErrorMaskPackage = 8;
constexpr int32_t kGeneratorErrorBasePriority = 31, kGeneratorErrorMaskPriority = 32, kGeneratorErrorTextPriority = 30;
constexpr int32_t kGeneratorErrorInVoice = 89, kGeneratorErrorOutVoice = 93, kGeneratorErrorBank = 3;
constexpr float kGeneratorErrorWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
enum { kGeneratorErrorIn = 1, kGeneratorErrorHeld = 2, kGeneratorErrorOut = 3 };

void PlayGeneratorErrorVoice(int32_t voice) {
  TLSoundLib2017::CtrlSound::Get().PlayVoice(kGeneratorErrorBank, voice, false);
}

}  // namespace

CGeneratorError_OLD::~CGeneratorError_OLD() { ClearAll(); }

void CGeneratorError_OLD::Setup() {
  const int32_t step = GetStep() + 1;
  // The new step is stored before its work runs, so a fourth call arrives as 4, matches no case
  // and falls to ResetState.
  SetStep(step);
  switch (step) {
    case kGeneratorErrorIn: {
      FindPackage(kGeneratorErrorPackage, 5);
      AddLayerComponent("base", kGeneratorErrorPackage, "error", kGeneratorErrorBasePriority, 1, "in");
      // The text starts out empty and sits on the base layer's text_usr clip, so the base layer is
      // added first. UpdateTexts finds it again by the name "text".
      AddFontComponent("text", kGeneratorErrorTextPriority, "base", "text_usr", kGeneratorErrorWhite, true, 5, "%s", "");
      AddLayerComponent("mask", kGeneratorErrorMaskPackage, "confirmation_bg", kGeneratorErrorMaskPriority, 1, "in");
      PlayGeneratorErrorVoice(kGeneratorErrorInVoice);
      for (const char *layer : {"base", "mask"}) {
        if (CLayerComponent *part = GetLayerComponent(layer)) part->Show();
        SetLabelTrigger(layer, "loop");
      }
      return;
    }
    case kGeneratorErrorHeld:
      SetIdleState();
      return;
    case kGeneratorErrorOut:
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

void CGeneratorError_OLD::UpdateTexts(GeneratorPrintState state, const char *printerError) {
  GeneratorErrorText text;
  // When no text is found for the state, the title and message already shown stay as they are.
  if (!GetGeneratorErrorText(state, printerError, &text)) return;
  if (CLayerComponent *base = GetLayerComponent("base"))
    GraphicUtility::SetMovieClipTexture(base->GetLayer(), "title_tx_usr", text.titleTexture);
  if (CFontComponent *font = GetFontComponent("text")) font->SetText("%s", text.message.c_str());
}
