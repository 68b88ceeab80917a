// What a face loads: its layout package, the card's picture through the
// 2D engine's card mounts, the result character, the appeal card, the
// skill badge and the jackets; and the thumbnails of queued cards.
#include "cardface/face-elements.h"
#include "cardface/face-loading.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-appeal.h"
#include "gamehelper-card-face.h"
#include "gamehelper-crews.h"
#include "gamehelper-genesis.h"
#include "gamehelper-printed-cards.h"
#include "gamehelper-skill-badges.h"
#include "kzm-std-number.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"

namespace {

// Loads what a slot's face needs before it can be composed, and keeps it in the slot's CardFace.
// LoadCardFacePackages branches on the card's volume type: 3 is a result face, 4 and 5 are course
// faces, and the rest are frame faces. InstallGenesisCardMounts has to run before any card is
// mounted, because the engine asks card_info_of_row for the card's data. Thumbnails are mounted
// apart from this, and no face holds them.
constexpr int32_t kBadgeKind = 4;
constexpr int32_t kCharacterStage = 5;

// The mounts ask by row; the catalogue's row is the card id. Main thread.
const GraphicUtility::GeneratorCardInfo *card_info_of_row(int32_t row) {
  // One shared record: the next successful lookup overwrites it, so the returned pointer is good
  // only until then.
  static GraphicUtility::GeneratorCardInfo info;
  const GenesisCardDefinition *card = GetGeneratorCardInfo(row);
  if (!card) return nullptr;
  info = {1, card->version, card->volume_type, card->volume_id, card->texture};
  return &info;
}

TL2D::PackageSlot *load_package(int32_t id) {
  return GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
}

void load_face_package(CardFace *face, int32_t id) {
  face->face_package_id = id;
  face->face_package = load_package(id);
}

ThreadedTextureLoader::TextureAndInfo appeal_texture_of(int32_t id) {
  // A restricted card is swapped for the fallback before the request, so its own picture is not
  // asked for.
  return GetAppealCardTexture(IsAppealCardRestricted(id) ? ThreadedTextureLoader::kFallbackCardId : id);
}

void load_result_face(CardFace *face, const RealGeneratorSlot *slot) {
  // The options by index: 0 music id, 1 difficulty, 2 appeal card, 7 card id, 8 and 9 the badge
  // values.
  const int32_t *opt = slot->options.option_int;
  load_face_package(face, kResultFacePackage);
  face->card_package = LoadGenesisCardPackage(opt[7]);
  face->appeal_texture = appeal_texture_of(opt[2]);
  SetSkillBadgeText(kBadgeKind, opt[8], opt[9], 0);
  if (IsJacketUnprintable(opt[0], opt[1])) {
    face->jacket_package = load_package(kUnprintableJacketPackage);
    face->jackets.push_back(RequestCardJacket(0, opt[1]));
  } else {
    face->jackets.push_back(RequestCardJacket(opt[0], opt[1]));
  }
}

void load_course_face(CardFace *face, const RealGeneratorSlot *slot) {
  CourseResultView view;
  UnpackCourseResultOptions(&slot->options, &view);
  load_face_package(face, kResultFacePackage);
  face->card_package = LoadGenesisCardPackage(view.card_id);
  const char *character = GetCrewPackagePath(view.character);
  // An empty path means the character has no package. The pointer then stays null, which does not
  // fail the load.
  if (character[0] != '\0')
    face->character_package =
        GraphicUtility::LoadPackageByPath(character, kCharacterStage, 0, GraphicUtility::kCurrentSceneKey);
  face->appeal_texture = appeal_texture_of(view.appeal_card_id);
  SetSkillBadgeText(kBadgeKind, view.badge_values[0], view.badge_values[1], 0);
  for (const CourseResultTrack &track : view.tracks) {
    // Every track adds a handle, so the list keeps the tracks' order and number. An unused track
    // (-1) or an unprintable jacket requests id 0.
    bool shown = track.music_id != -1 && !IsJacketUnprintable(track.music_id, track.difficulty);
    face->jackets.push_back(RequestCardJacket(shown ? track.music_id : 0, track.difficulty));
  }
}

}  // namespace

void InstallGenesisCardMounts() { GraphicUtility::SetGeneratorCardInfoFunction(card_info_of_row); }

int32_t GetFaceKind(const RealGeneratorSlot *slot) { return slot->card ? slot->card->volume_type : -1; }

bool LoadCardFacePackages(RealGeneratorSlot *slot) {
  CardFace *face = GetCardFace(slot);
  switch (GetFaceKind(slot)) {
    case 3: load_result_face(face, slot); break;
    case 4:
    case 5: load_course_face(face, slot); break;
    default:
      // A slot without a card has kind -1 and ends here: no face package is loaded, and the
      // function returns false.
      if (slot->card) load_face_package(face, FramePackageOfVersion(slot->card->version));
      face->card_package = LoadGenesisCardPackage(slot->card ? slot->card->id : -1);
      break;
  }
  // Only these two packages decide. A missing character, jacket or appeal texture does not stop
  // the face.
  return face->face_package && face->card_package;
}

TL2D::PackageSlot *LoadGenesisCardPackage(int32_t card_id) {
  if (!GetGeneratorCardInfo(card_id)) return nullptr;
  return GraphicUtility::MountGenesisCard(card_id);
}

TL2D::PackageSlot *LoadGenesisCardThumbPackage(int32_t card_id) {
  if (!GetGeneratorCardInfo(card_id)) return nullptr;
  return GraphicUtility::MountGenesisCardThumbnail(card_id);
}

void PreloadRealGeneratorThumbnails() {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    const RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    // Slots of kind -1 are skipped. The mounted package is not kept here; the call is made for its
    // loading alone.
    if (slot && slot->kind != -1) LoadGenesisCardThumbPackage(slot->card ? slot->card->id : -1);
  }
}

JacketHandle RequestCardJacket(int32_t music_id, int32_t difficulty) {
  return GetIndividualJacketLoader().Acquire(music_id, difficulty, ThreadedTextureLoader::kJacketNormal);
}

int32_t GetCardFaceYear() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  uint32_t now = settings ? (uint32_t)settings->GetClockSettings()->GetLocalSeconds() : 0;
  std_tm tm{};
  // std_gmtime's result is used as years since 1900: 124 gives 2024.
  int32_t year = (int32_t)std_gmtime(&tm, now) + 1900;
  // The cap is the one SetYearMarkClips uses, which has four digits to show.
  return year > kHighestCardYear ? kHighestCardYear : year;
}
