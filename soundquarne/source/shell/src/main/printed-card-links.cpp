// The printed cards between the card printer and the game helpers: the
// printer reports finished jobs and steps the cards each frame; the cards
// hand their print images to the printer; the faces are composed into
// those images, and share a font set while any slot lives.
#include "device-card-printer.h"
#include "device-printed-cards.h"
#include "gamehelper-card-face.h"
#include "gamehelper-printed-cards.h"
#include "printed-card-links.h"

namespace {

constexpr int32_t kMaskFileOffset = 7;

int32_t print_image(const PrintImage *image) {
  CardPrintJob job = {image->overcoat_type, image->mask_number + kMaskFileOffset, image->overcoat_param,
                      image->image.get()};
  return CCardPrinterDevice::GetInstance()->PrintImage(&job);
}

const PrintedCardHooks kCardsForDevices = {OnRealGeneratorPrintFinished, UpdateRealGenerator,
                                           AddRealGeneratorChangeCard,   RenderRealGeneratorFacesOf,
                                           RequestRealGeneratorPrint,    CountRealGeneratorCardsAnyKind};

const RealGeneratorHooks kPrinterForCards = {print_image, RenderRealGeneratorFaceImage,
                                             ReleaseRealGeneratorFaceResources, nullptr, nullptr};

}  // namespace

void InstallPrintedCardLinks() {
  SetPrintedCardHooks(&kCardsForDevices);
  SetRealGeneratorHooks(&kPrinterForCards);
  InstallRealGeneratorFaceService();
}
