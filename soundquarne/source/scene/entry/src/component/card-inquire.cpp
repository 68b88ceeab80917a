// The card inquiry's message: kind 0 while the card manager is asked, 1
// when it answered, 2 the third text; the stripes show whether a festival
// is open when the message opens.
#include "app-debug-trace.h"
#include "entry-components.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "tl2d-graphic-utility.h"

namespace CardEntryComponent {

namespace {

// Keeps one message layer and changes its text movie only when the wanted kind differs from the
// shown one. SetMessageKind merely records the kind; the next Draw attaches the movie and notes it
// as shown. Open goes back to kind 0, and StartOpening picks the stripes before the shared opening
// runs.
const GraphicUtility::LayerDefinition kInquireLayer = {kEntryPackage, "entry_02", 0, 0, false};

const char *MessageMovie(int32_t kind) {
  switch (kind) {
    case 0:
      return "text_02";
    case 1:
      return "text_02c";
    case 2:
      return "text_02b";
    default:
      return "";
  }
}

// Without festival data the answer is no, so StartOpening attaches "shima_pk".
bool IsFestivalOpen() {
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  return festival != nullptr && festival->is_open;
}

}  // namespace

bool CCardEntryCardInquire::Create(int32_t priority) {
  bool created = CreateLayers(priority, &kInquireLayer, 1);
  SetVisible(false);
  return created;
}

void CCardEntryCardInquire::Draw() {
  SetLastMessage("CCardEntryCardInquire::Draw");
  if (shownKind_ == messageKind_) return;
  TL2D::CLayer *layer = GetMainLayer();
  if (layer != nullptr)
    GraphicUtility::AttachPackageMovieToClipChecked(layer, "entry02_usr", kEntryPackage, MessageMovie(messageKind_));
  shownKind_ = messageKind_;
}

void CCardEntryCardInquire::SetMessageKind(int32_t kind) {
  // The old kind becomes the shown one so that Draw sees a difference: going from 0 to 1 leaves
  // shown 0 and wanted 1, and "text_02c" is attached.
  shownKind_ = messageKind_;
  messageKind_ = kind;
}

void CCardEntryCardInquire::Open() {
  SetMessageKind(0);
  CEntryComponent::Open();
}

void CCardEntryCardInquire::StartOpening() {
  TL2D::CLayer *layer = GetMainLayer();
  if (layer != nullptr)
    GraphicUtility::AttachPackageMovieToClipChecked(layer, "shima_usr", kEntryPackage,
                                                    IsFestivalOpen() ? "shima_bl" : "shima_pk");
  CEntryComponent::StartOpening();
}

}  // namespace CardEntryComponent
