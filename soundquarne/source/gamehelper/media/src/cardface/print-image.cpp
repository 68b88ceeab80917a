// The slot's print image from its face bitmap. A finish that needs a mask
// gets it written first; a card without its mask is never printed.
#include <memory>

#include "gamehelper-card-face.h"

namespace {

constexpr int32_t kFirstMaskedOvercoat = 7;

}  // namespace

bool BuildRealGeneratorPrintImage(RealGeneratorSlot *slot, const uint8_t *bitmap, size_t size) {
  std::unique_ptr<uint8_t[]> image(new uint8_t[kPrintImageBytes]);
  CardFaceGrey grey;
  if (!ConvertCardFaceBitmap(bitmap, size, image.get(), &grey)) return false;
  const PrintImage &print = slot->print_image;
  if (print.overcoat_type >= kFirstMaskedOvercoat &&
      !WriteOvercoatMask(print.mask_number, print.overcoat_type, print.overcoat_param, grey))
    return false;
  slot->print_image.image = std::move(image);
  return true;
}
