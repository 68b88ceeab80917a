// A font string's placement by its placeholder and its draw.
#include <cstdio>
#include <cstring>

#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-checked-format.h"
#include "tl2d-clip-int.h"
#include "ui-print.h"
#include "ui-ul-font-string.h"

// Binds a text to a named clip that supplies its position, alpha and, if asked, its maximum width.
// Setup only stores the binding; Refresh must find the clip before Draw shows anything. The layer
// and name are kept as pointers, so both must stay valid for later Refresh calls.
void CULFontString::Setup(TL2D::CLayerBase *layer, const char *placeholderName, int32_t font, int32_t alignment,
                          int32_t priority, const char *text, PrintColor color, bool fullWidth) {
  layer_ = layer;
  placeholderName_ = placeholderName;
  CFontString::Setup(font, alignment, priority, "", 0, 0, color, fullWidth);
  FormatFontText("%s", text != nullptr ? text : "");
}

// The clip's position plus or minus its origin, by the alignment field:
// centred takes the position alone.
static int32_t font_string_anchor(float position, float origin, int32_t field, int32_t centre, int32_t end,
                                  int32_t offset) {
  // Position 100.6 becomes 101 and origin 20.9 becomes 20: the start case gives 81, centre 101 and
  // end 121, before the offset.
  double anchor = ClipTruncToInt(static_cast<double>(position) + 0.5);
  if (field == end) {
    anchor += ClipTruncToInt(origin);
  } else if (field != centre) {
    anchor -= ClipTruncToInt(origin);
  }
  return ClipTruncToInt(anchor + offset);
}

bool CULFontString::Refresh() {
  TL2D::CMovieClip *clip = nullptr;
  if (layer_ != nullptr && placeholderName_ != nullptr && layer_->IsVisible()) {
    clip = TL2D::CreateMovieClip(layer_, placeholderName_);
  }
  // A hidden layer also ends here, so the text stays undrawn until a later Refresh succeeds.
  if (clip == nullptr) {
    bound_ = false;
    return false;
  }
  clip->SetVisible(false);
  bound_ = true;
  float cx = 0, cy = 0, ox = 0, oy = 0, alpha = 0;
  clip->GetPosition(&cx, &cy);
  clip->GetOrigin(&ox, &oy);
  clip->GetColor(&alpha, nullptr, nullptr, nullptr);
  x_ = font_string_anchor(cx, ox, alignment_ & 3, 1, 2, offsetX_);
  y_ = font_string_anchor(cy, oy, alignment_ & 12, 4, 8, offsetY_);
  // Replaces the alpha given to Setup; the other colour parts stay.
  color_.a = alpha;
  if (widthFromPlaceholder_) maximumWidth_ = static_cast<float>(clip->GetWidth());
  return true;
}

void CULFontString::Draw() {
  if (!bound_) return;
  SetPrintPitchX(pitchX_);
  SetPrintPitchY(pitchY_);
  SetPrintScaleY(scaleY_);
  if (alphaFormat_) {
    char saved[kFontStringBytes];
    // The text is itself the format, so it is put back after the draw for the next one to format
    // again. An alpha of 0.5 is passed as 127.
    std::memcpy(saved, text_, sizeof(saved));
    CheckedFormatArg alpha = {kCheckedFormatInteger, nullptr, ClipTruncToInt(color_.a * 255.0)};
    FormatChecked(text_, sizeof(text_), saved, &alpha);
    CFontString::Draw();
    std::memcpy(text_, saved, sizeof(saved));
  } else {
    CFontString::Draw();
  }
  // These settings outlast the call, so they return to fixed defaults for later prints.
  SetPrintPitchX(0);
  SetPrintPitchY(0);
  SetPrintScaleY(1.0f);
}
