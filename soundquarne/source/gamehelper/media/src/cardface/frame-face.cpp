// The frame faces (face kinds 0..2): the card's picture in the frame its
// frame value picks, with the card code, the year mark, the licensors and,
// by the frame, the artist, title plate and title.
#include <cstdio>

#include "cardface/face-elements.h"
#include "gamehelper-card-face.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"

namespace {

// A card's frame value selects a FrameStyle row, which names the layout and decides the frame art
// and whether artist, plate and title appear. ComposeFrameFace creates the layer from that row
// before it sets clips and texts on it. The index from frame_clip_of is shared: it picks the frame
// texture, the title plate and the text colour, so the tables it indexes must stay in step.
enum PlateRule { kHideFrame = 0, kPlainPlate = 1, kGoldForRare = 2 };

struct FrameStyle {
  const char *layout;
  // Base index into kFrameClips and kTitlePlates. A kGoldForRare row may add 1 to it, so such a
  // row needs a base whose next entry is the rare version.
  int32_t frame_clip;
  int32_t plate_rule;
  bool artist_and_plate;
  bool title;
};

constexpr int32_t kFrameStyles = 16;
// The position in the table is the card's frame value, so rows can't be reordered. Frame 5, for
// example, gives collection_frame with clip 2, frame_lg01, and a plain plate. Row 0 also serves
// values out of range.
constexpr FrameStyle kStyles[kFrameStyles] = {
    {"collection_frame", 0, kHideFrame, false, false},    {"collection_frame", 0, kGoldForRare, true, true},
    {"collection_frame2", 0, kGoldForRare, true, false},  {"collection_frame", 0, kHideFrame, true, false},
    {"collection_frame", 0, kHideFrame, false, false},    {"collection_frame", 2, kPlainPlate, true, true},
    {"collection_frame", 3, kPlainPlate, true, true},     {"collection_frame2", 3, kPlainPlate, true, false},
    {"collection_frame", 0, kPlainPlate, true, true},     {"collection_frame2", 0, kPlainPlate, true, false},
    {"collection_frame", 1, kPlainPlate, true, true},     {"collection_frame2", 1, kPlainPlate, true, false},
    {"collection_frame2", 4, kPlainPlate, false, false},  {"collection_frame2", 0, kGoldForRare, false, false},
    {"collection_frame", 4, kPlainPlate, false, false},   {"collection_frame3", 4, kPlainPlate, false, false},
};
constexpr const char *kFrameClips[6] = {"frame_sil",    "frame_gold",   "frame_lg01",
                                        "frame_vesk01", "frame_white2", "frame_creator"};
// Parallel to kFrameClips. A nullptr entry leaves the plate texture of the layout as it is.
constexpr const char *kTitlePlates[6] = {"frame_sil_name", "frame_gold_name", nullptr, "frame_vesk_name", nullptr,
                                         nullptr};
// Indexed by volume_type 0..5. The letter at position 2 is not printed, as set_card_code writes no
// code for that type.
constexpr const char kSeriesLetters[] = "NSERTC";
constexpr int32_t kGoldRarity = 4;

const FrameStyle &style_of(int32_t frame) { return kStyles[frame >= 0 && frame < kFrameStyles ? frame : 0]; }

// With frame 1, a card of rarity 3 keeps index 0, frame_sil, while rarity 4 moves to index 1,
// frame_gold.
int32_t frame_clip_of(const FrameStyle &style, const GenesisCardDefinition *card) {
  return style.frame_clip + (style.plate_rule == kGoldForRare && card->rarity >= kGoldRarity ? 1 : 0);
}

void set_card_code(CardFace *face, const GenesisCardDefinition *card) {
  char code[96] = "[sz:12][c:000000]";
  // For volume type 2 this markup is the whole text, so the num clips still give way but no code
  // shows.
  if (card->volume_type != 2) {
    int32_t kind = card->volume_type >= 0 && card->volume_type < 6 ? card->volume_type : 0;
    // Version 3, type 1, volume 2, id 15 of 60 prints QN03-S002-015/060. A volume type outside
    // 0..5 takes the letter of type 0.
    std::snprintf(code, sizeof code, "[sz:12][c:000000]QN%02d-%c%03d-%03d/%03d", (int)card->version,
                  kSeriesLetters[kind], (int)card->volume, (int)card->volume_id, (int)card->volumeCount);
  }
  // Every instance of "num" gives way to one text.
  for (TL2D::CMovieClip *num = TL2D::CreateMovieClip(face->face_layer, "num"); num;
       num = TL2D::CreateNextInstance(num))
    num->SetVisible(false);
  AttachFaceText(face, "num", code);
}

void set_plates(CardFace *face, const FrameStyle &style, int32_t frame_clip, const GenesisCardDefinition *card) {
  // Clip 2 is the one frame that gets white lettering; the artist and title both use this colour.
  const char *colour = frame_clip == 2 ? "[sz:16][c:ffffff]" : "[sz:16][c:000000]";
  if (style.artist_and_plate) {
    AttachFaceText(face, "artist", std::string(colour) + card->illustrator);
    if (const char *plate = kTitlePlates[frame_clip])
      GraphicUtility::SetMovieClipTexture(face->face_layer, "title_name", plate);
  } else {
    HideFaceClip(face, "title_name");
    HideFaceClip(face, "midashi");
    HideFaceClip(face, "artist");
  }
  if (style.title)
    AttachFaceText(face, "title", std::string(colour) + card->title);
  else
    HideFaceClip(face, "title");
}

}  // namespace

bool ComposeFrameFace(RealGeneratorSlot *slot) {
  const GenesisCardDefinition *card = slot->card;
  CardFace *face = GetCardFace(slot);
  if (!card) return false;
  const FrameStyle &style = style_of(card->frame);
  if (!CreateFaceLayer(face, style.layout)) return false;
  AddFaceIllustration(face, card);
  int32_t frame_clip = frame_clip_of(style, card);
  GraphicUtility::SetMovieClipTexture(face->face_layer, "frame", kFrameClips[frame_clip]);
  SetYearMarkClips(face, card->year, FramePackageOfVersion(card->version));
  SetLicensorClips(face, card);
  // Separate from the artist_and_plate flag: row 3 hides the frame and plate here, yet set_plates
  // still writes its artist.
  if (style.plate_rule == kHideFrame) {
    HideFaceClip(face, "frame");
    HideFaceClip(face, "title_name");
    HideFaceClip(face, "midashi");
  }
  set_card_code(face, card);
  set_plates(face, style, frame_clip, card);
  return true;
}
