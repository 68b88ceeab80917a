// One panel of the blaster list: its layer of package 35, its pictures,
// numbers and texts, what they show of a gate, and its fades.
#include <cstdio>

#include "gamedata-blaster.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "model/difficulty-kinds.h"
#include "musicselect-blaster-list.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"

namespace {

constexpr int32_t kBlasterPackage = 35;
// RewindToLoop puts the movie this many frames before "loop", and Update tests for the same spot,
// so both have to use this one constant.
constexpr int32_t kBlasterLoopLead = 33, kBlasterOutFrames = 6;
constexpr int32_t kBlasterLifeWarning = 1000, kBlasterStarLow = 1, kBlasterStarHigh = 10;
constexpr int32_t kBlasterSpecialStart = 2, kBlasterExtraStage = 3;
const char kBlasterLongStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:36]";
const char kBlasterMidStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]";
const char kBlasterShortStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:16]";
const char kBlasterWhite[] = "[c:ffffff]";

// These values index pictureClips, so a new picture needs its place here and in both rows of
// kBlasterKinds.
enum { kPicNew, kPicSafe, kPicNot, kPicRandom, kPicBlasted, kPicGateJacket, kPicGateLevel, kPicCandidateJacket,
       kPicCandidateLevel, kPicSlash };

// All that differs between the two kinds of panel. A null clip means the kind has no place for
// that picture or text, and zero digits mean the same for a number.
struct BlasterPanelKind {
  const char *movie;
  int32_t layerPriority, spritePriority, textPriority, textAlignment;
  const char *pictureClips[kBlasterPictures];
  const char *numberClips[kBlasterNumbers][4];
  int32_t numberDigits[kBlasterNumbers];
  const char *levelFormat;
  const char *textClips[kBlasterTexts];
};

// Indexed by kind_, so the order has to follow the values of the panel kinds. The paths that go
// through diff_1_usr lead into the movie Setup attaches there, which is why it attaches before it
// builds the elements.
const BlasterPanelKind kBlasterKinds[2] = {
    {"ib_list", 73, 71, 72, 4,
     {"track_new_usr", "safe_usr", nullptr, "random_usr", "blasted_usr", "list_jk_usr", "diff_1_usr/level_usr",
      "list_jk2_usr", "diff_2_usr", nullptr},
     {{"diff_1_usr/level_0_usr", "diff_1_usr/level_00_usr"}, {"diff2_01_usr", "diff2_10_usr"}, {}, {}},
     {2, 2, 0, 0},
     "level_no_%02d_i_eab",
     {"list_title_usr", "list_artist_usr", "list_title2_usr", "list_artist2_usr", nullptr}},
    {"ib_list_selected", 70, 68, 69, 5,
     {"selected_new_usr", "safe_usr", "not_usr", "random_usr", "blasted_usr", "list_jk_usr", "diff_1_usr",
      "list_jk2_usr", "diff_2_usr", "life_slash_usr"},
     {{"diff1_01_usr", "diff1_10_usr"},
      {"diff2_01_usr", "diff2_10_usr"},
      {"life2_0001_usr", "life2_0010_usr", "life2_0100_usr", "life2_1000_usr"},
      {"life1_0001_usr", "life1_0010_usr", "life1_0100_usr", "life1_1000_usr"}},
     {2, 2, 4, 4},
     "ms_diff_num_%d_i_eab",
     {"list_title_usr", "list_artist1_usr", "list_title2_usr", "list_artist2_usr", "effect_usr"}}};

// Null stands for the two levels, whose digits take the levelFormat of the panel's kind; life and
// required amount look the same on both kinds.
const char *kBlasterNumberFormats[kBlasterNumbers] = {nullptr, nullptr, "score_num_ib%d", "score_num_ib%d"};

}  // namespace

namespace MusicSelectComponent {

// What a panel shows of a gate.
struct BlasterPanelContent {
  // Without a gate the defaults stay: null music, which the helpers below turn into empty texts
  // and zeros.
  MusicSelection gate, candidate;
  const MusicInfoData *gateMusic = nullptr, *candidateMusic = nullptr;
  int32_t life = 0, required = 0, stars = 0;
  bool newest = false, several = false;
};

namespace {

// Reads the gate afresh on each call, so a refresh shows what the game data holds at that moment.
// A missing manager or record gives the default content.
BlasterPanelContent ReadBlasterGate(int32_t id) {
  BlasterPanelContent c;
  CBlasterInfoGameData *gates = GetBlasterInfoGameData();
  BlasterTargetRecord *gate = gates ? gates->Find(id) : nullptr;
  if (!gate) return c;
  c.gate = MakeSelection(gate->musicId, gate->difficulty);
  c.candidate = MakeSelection(gate->GetCurrentSourceMusic(), gate->GetCurrentSourceDifficulty());
  c.gateMusic = FindMusicInfo(c.gate.music_id);
  c.candidateMusic = FindMusicInfo(c.candidate.music_id);
  c.required = gate->requiredAmount;
  // Life is what is left to do: 1000 required with 400 points gives 600, and 0 brings up the
  // blasted picture.
  c.life = gate->requiredAmount - gate->GetPoints();
  c.stars = gate->GetCurrentSourceValue();
  c.newest = gate->IsNewest();
  c.several = gate->HasSeveralSources();
  return c;
}

int32_t BlasterKindOf(const MusicInfoData *music, int32_t difficulty) {
  return music ? music->GetDifficultyKind(difficulty) : 0;
}

int32_t BlasterLevelOf(const MusicInfoData *music, int32_t difficulty) {
  return music ? music->GetLevelNumber(difficulty) : 0;
}

// Null music gives an empty string, never a null pointer, because RefreshTexts passes the result
// to a %s.
const char *BlasterTitle(const MusicInfoData *music, int32_t d) { return music ? music->GetTitleName(d) : ""; }
const char *BlasterArtist(const MusicInfoData *music, int32_t d) { return music ? music->GetArtistName(d) : ""; }

// A null texture keeps the one the picture has and changes only its visibility.
void ShowBlasterPicture(CULTexture *picture, const char *texture, bool visible) {
  if (texture) picture->SetTexture(texture, kBlasterPackage);
  picture->SetVisible(visible);
}

}  // namespace

CBlasterPanel::CBlasterPanel() { state_.Init(this, &CBlasterPanel::StateFuncIdle); }

CBlasterPanel::~CBlasterPanel() { Release(); }

// The elements were set up on the layer, so they go first and the layer last. A kind of -1 marks a
// panel without a table row: nothing may index kBlasterKinds until Setup has run again.
void CBlasterPanel::Release() {
  for (std::unique_ptr<CULKazariFont> &text : texts_) text.reset();
  for (CULNumberTexture &number : numbers_) number.Release();
  for (std::unique_ptr<CULTexture> &picture : pictures_) {
    if (picture) picture->Release();
    picture.reset();
  }
  kind_ = -1;
  gateId_ = 0;
  layers_.Release();
}

// Can be called again for another kind, since it releases the former build first. The kind must be
// set before the table is read, and the layer must exist before BuildElements binds clips to it.
bool CBlasterPanel::Setup(int32_t kind) {
  Release();
  Create(0);
  // Any value but the centre kind becomes a row, which keeps the table index within its two
  // entries.
  kind_ = kind == kBlasterPanelCentre ? kBlasterPanelCentre : kBlasterPanelRow;
  const BlasterPanelKind &table = kBlasterKinds[kind_];
  const GraphicUtility::LayerDefinition definition = {kBlasterPackage, table.movie, table.layerPriority,
                                                      GraphicUtility::kLayerModeFlag, false};
  layers_.Create(&definition, 1, 0);
  // The movie rests until StateFuncIn starts it.
  layers_.StopAll();
  if (kind_ == kBlasterPanelRow && GetLayer())
    GraphicUtility::AttachPackageMovieToClip(GetLayer(), "diff_1_usr", kBlasterPackage, "level");
  BuildElements();
  state_.Init(this, &CBlasterPanel::StateFuncIdle);
  return true;
}

// Pictures are created for every index, even those without a clip, so the other methods can use
// them without a null check. Texts exist only where the kind has a clip, and each loop over texts_
// has to test them.
void CBlasterPanel::BuildElements() {
  const BlasterPanelKind &table = kBlasterKinds[kind_];
  TL2D::CLayer *layer = GetLayer();
  for (int32_t i = 0; i < kBlasterPictures; ++i) {
    // The two jackets need the derived class because RefreshPictures casts exactly these two
    // entries to it.
    bool jacket = i == kPicGateJacket || i == kPicCandidateJacket;
    pictures_[i] = jacket ? std::make_unique<CULMusicJacketTexture>() : std::make_unique<CULTexture>();
    if (!table.pictureClips[i]) continue;
    pictures_[i]->SetupBasic(layer, table.pictureClips[i], jacket ? "" : nullptr);
  }
  for (int32_t i = 0; i < kBlasterNumbers; ++i) {
    // Falls back to the kind's own level format for the first two numbers.
    const char *format = kBlasterNumberFormats[i] ? kBlasterNumberFormats[i] : table.levelFormat;
    numbers_[i].SetupBasic(layer, table.numberDigits[i], i < 2, table.numberClips[i], format, nullptr, nullptr);
    numbers_[i].SetColor(-1, 1.0f, 1.0f, 1.0f);
  }
  for (int32_t i = 0; i < kBlasterTexts; ++i) {
    if (!table.textClips[i]) continue;
    texts_[i] = std::make_unique<CULKazariFont>();
    SetupPlainKazariFont(texts_[i].get(), table.textPriority);
    texts_[i]->SetLayer(layer);
    texts_[i]->SetPlaceholderPath(table.textClips[i]);
    texts_[i]->SetFitToWidth(true);
    texts_[i]->SetAlignment(table.textAlignment);
  }
}

void CBlasterPanel::SetPosition(float x, float y) {
  CMenuComponentBase::SetPosition(x, y);
  if (TL2D::CLayer *layer = GetLayer()) layer->SetPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// Needs a finished Setup, since the pictures are used without a null check. The layer and the
// pictures get the same rectangle.
void CBlasterPanel::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (TL2D::CLayer *layer = GetLayer()) layer->SetRect(x, y, width, height);
  for (std::unique_ptr<CULTexture> &picture : pictures_) picture->SetClipRect(x, y, width, height);
}

// Setting the same id again does nothing unless forced, so a caller may repeat it without
// restarting the centre's movie. Force is the way to reread a gate whose data changed under the
// same id.
void CBlasterPanel::SetBlasterId(int32_t id, bool force) {
  if (!force && id == gateId_) return;
  // Valid ids run from 1 to kBlasterIdLimit - 1; anything else becomes 0, the value for no gate,
  // which hides the layer.
  gateId_ = id >= 1 && id < kBlasterIdLimit ? id : 0;
  if (gateId_ == 0) {
    if (TL2D::CLayer *layer = GetLayer()) layer->SetVisible(false);
    return;
  }
  Refresh();
  if (kind_ == kBlasterPanelCentre) RewindToLoop();
}

// Goes back to shortly before the loop so that the centre plays its lead again for new content.
// With "loop" at frame 50 it lands on 17; with "loop" at 20 the result would be -13 and frame 0 is
// used.
void CBlasterPanel::RewindToLoop() {
  TL2D::CLayer *layer = GetLayer();
  if (!layer) return;
  int32_t loop = layer->GetLabelFrame("loop");
  layer->GetRootClip()->SetFrame(loop - kBlasterLoopLead > 0 ? loop - kBlasterLoopLead : 0, false, true);
}

// One reading of the gate feeds all parts, so pictures, numbers and texts agree with each other.
// Only the centre has a star.
void CBlasterPanel::Refresh() {
  BlasterPanelContent content = ReadBlasterGate(gateId_);
  RefreshPictures(content);
  RefreshNumbers(content);
  RefreshTexts(content);
  if (kind_ == kBlasterPanelCentre) ShowStar(content.stars);
}

void CBlasterPanel::RefreshPictures(const BlasterPanelContent &c) {
  bool centre = kind_ == kBlasterPanelCentre;
  ShowBlasterPicture(pictures_[kPicNew].get(), nullptr, c.newest);
  // Hidden on every refresh, whatever the gate holds.
  ShowBlasterPicture(pictures_[kPicSafe].get(), nullptr, false);
  // Either condition is enough to hide the ib_not2 picture: the special kind of start or the extra
  // stage.
  bool special = GetStartKind() == kBlasterSpecialStart || GetCurrentStageState(false) == kBlasterExtraStage;
  ShowBlasterPicture(pictures_[kPicNot].get(), "ib_not2", !special);
  ShowBlasterPicture(pictures_[kPicRandom].get(), nullptr, c.several);
  ShowBlasterPicture(pictures_[kPicBlasted].get(), centre ? "ib_gekiha1" : "ib_gekiha2", c.life == 0);
  int32_t gate_kind = BlasterKindOf(c.gateMusic, c.gate.difficulty);
  ShowBlasterPicture(pictures_[kPicGateLevel].get(),
              centre ? DifficultyKindPlate(gate_kind) : DifficultyKindRowLabel(gate_kind), true);
  ShowBlasterPicture(pictures_[kPicCandidateLevel].get(),
              DifficultyKindCandidatePlate(BlasterKindOf(c.candidateMusic, c.candidate.difficulty)), true);
  // The texture changes below 1000: a life of 999 takes ib_slash_r, 1000 still takes ib_slash_.
  // The row kind has no clip for it, but the picture object exists, so the call needs no test.
  ShowBlasterPicture(pictures_[kPicSlash].get(), c.life < kBlasterLifeWarning ? "ib_slash_r" : "ib_slash_", true);
  // The casts hold because BuildElements makes these two entries as jacket textures.
  static_cast<CULMusicJacketTexture *>(pictures_[kPicGateJacket].get())->SetJacket(c.gate.music_id, c.gate.difficulty);
  static_cast<CULMusicJacketTexture *>(pictures_[kPicCandidateJacket].get())
      ->SetJacket(c.candidate.music_id, c.candidate.difficulty);
}

void CBlasterPanel::RefreshNumbers(const BlasterPanelContent &c) {
  // The order has to match numberClips and numberDigits: gate level, candidate level, life,
  // required amount.
  const int32_t values[kBlasterNumbers] = {BlasterLevelOf(c.gateMusic, c.gate.difficulty),
                                           BlasterLevelOf(c.candidateMusic, c.candidate.difficulty), c.life, c.required};
  for (int32_t i = 0; i < kBlasterNumbers; ++i) {
    numbers_[i].SetValue(values[i], 0);
    numbers_[i].SetColor(-1, 1.0f, 1.0f, 1.0f);
  }
}

void CBlasterPanel::RefreshTexts(const BlasterPanelContent &c) {
  bool centre = kind_ == kBlasterPanelCentre;
  // Follows the style in the text, so a row's [ds:0] comes after the style's [ds:2], and the row's
  // candidate gets no white of its own.
  const char *candidate_colour = centre ? kBlasterWhite : "[ds:0]";
  struct Row {
    const char *style, *colour, *value;
  };
  int32_t gd = c.gate.difficulty, cd = c.candidate.difficulty;
  // In the order of textClips. The centre writes the candidate in the same sizes as the gate,
  // while a row takes one size smaller for both its title and its artist.
  const Row rows[kBlasterTexts] = {
      {kBlasterLongStyle, kBlasterWhite, BlasterTitle(c.gateMusic, gd)},
      {kBlasterMidStyle, kBlasterWhite, BlasterArtist(c.gateMusic, gd)},
      {centre ? kBlasterLongStyle : kBlasterMidStyle, candidate_colour, BlasterTitle(c.candidateMusic, cd)},
      {centre ? kBlasterMidStyle : kBlasterShortStyle, candidate_colour, BlasterArtist(c.candidateMusic, cd)},
      {kBlasterMidStyle, kBlasterWhite, c.gateMusic ? c.gateMusic->GetEffectedBy(gd) : ""}};
  // Texts the kind has no clip for, such as the last one of a row, were never created and are
  // skipped.
  for (int32_t i = 0; i < kBlasterTexts; ++i)
    if (texts_[i]) texts_[i]->SetText("%s%s%s", rows[i].style, rows[i].colour, rows[i].value);
}

void CBlasterPanel::ShowStar(int32_t stars) {
  // The raw value is kept because Update calls this again with it whenever the movie has passed a
  // label.
  starValue_ = stars;
  starLabel_[0] = '\0';
  TL2D::CLayer *layer = GetLayer();
  // A layer without the star clip is left alone, and the label stays empty.
  if (!layer || layer->GetClipId("star_usr") < 0) return;
  layer->SetChildVisible("star_usr", gateId_ != 0);
  if (gateId_ == 0) return;
  // The movie has to be attached before its label is set, as the path of that label leads into it.
  GraphicUtility::AttachPackageMovieToClip(layer, "star_usr", kBlasterPackage, "ib_star");
  // The labels used run from s1 to s10: a value of 0 shows s1 and 14 shows s10.
  int32_t shown = stars < kBlasterStarLow ? kBlasterStarLow : stars > kBlasterStarHigh ? kBlasterStarHigh : stars;
  std::snprintf(starLabel_, sizeof starLabel_, "s%d", shown);
  layer->SetFrameLabelOfPath("star_usr", starLabel_, false, true);
}

// The delay is handed over as a negative step, which StateFuncIn counts up to 0. A delay of 3
// starts at -3 and waits three updates before the movie starts.
void CBlasterPanel::Show(int32_t id, int32_t delay) {
  SetBlasterId(id, false);
  state_.SetNextState(&CBlasterPanel::StateFuncIn, -delay);
}

void CBlasterPanel::Hide() { state_.SetNextState(&CBlasterPanel::StateFuncOut, 0); }

// The step is made in the gate's record and not in the panel, so the panel has to reread the
// record afterwards. False means that nothing moved: a step of 0, no gate, or a record that
// refused.
bool CBlasterPanel::ChangeTarget(int32_t step) {
  CBlasterInfoGameData *gates = GetBlasterInfoGameData();
  BlasterTargetRecord *gate = gates ? gates->Find(gateId_) : nullptr;
  if (step == 0 || !gate || !gate->StepSource(step)) return false;
  Refresh();
  if (kind_ == kBlasterPanelCentre) RewindToLoop();
  return true;
}

// Puts pictures and numbers back on their clips after the movie has jumped. Texts are not part of
// it; Update refreshes them on each frame.
void CBlasterPanel::ApplyAgain() {
  for (std::unique_ptr<CULTexture> &picture : pictures_) picture->Reset();
  for (CULNumberTexture &number : numbers_) number.Reset();
}

// Negative steps wait, step 0 starts the movie, and step 1 waits for "loop". Without a gate the
// state passes straight on and leaves the layer hidden.
void CBlasterPanel::StateFuncIn() {
  if (gateId_ == 0) {
    state_.SetNextState(&CBlasterPanel::StateFuncShown);
    return;
  }
  int32_t step = state_.GetStep();
  if (step < 0) {
    state_.SetStep(step + 1);
    return;
  }
  TL2D::CLayer *layer = GetLayer();
  if (step == 0) {
    // A Hide cut short by this Show may have left the alpha partly down, for example at 0.5 after
    // three of its six frames.
    fadeAlpha_ = 1.0f;
    if (layer) {
      layer->SetFrameLabel("in", false, true);
      layer->SetPlaySpeed(1.0f);
      layer->SetVisible(true);
    }
    ApplyAgain();
    state_.SetStep(1);
    return;
  }
  // Without a layer there is no label to wait for, so the state must not hang here.
  if (!layer || GraphicUtility::IsLayerPastLabel(layer, "loop", 0)) state_.SetNextState(&CBlasterPanel::StateFuncShown);
}

// The alpha falls in even parts: frame 0 gives 1, frame 3 gives 0.5, frame 5 about 0.17. At frame
// 6 the layer is hidden and the alpha goes back to 1 in the same call, ready for the next show.
void CBlasterPanel::StateFuncOut() {
  int32_t frames = state_.GetFramesInState();
  if (frames < kBlasterOutFrames) {
    fadeAlpha_ = 1.0f - static_cast<float>(frames) / kBlasterOutFrames;
    return;
  }
  fadeAlpha_ = 1.0f;
  if (TL2D::CLayer *layer = GetLayer()) {
    layer->SetPlaySpeed(0.0f);
    layer->SetVisible(false);
  }
  state_.SetNextState(&CBlasterPanel::StateFuncIdle);
}

// The state steps first, so a label it sets in this call is already seen by the test below.
// Pictures and numbers are put back before their own update.
bool CBlasterPanel::Update() {
  state_.Step();
  TL2D::CLayer *layer = GetLayer();
  if (layer) {
    // At these frames the clips count as rebuilt and would lose what was set on them, so pictures,
    // numbers and the centre's star are applied again. The last test catches the frame
    // RewindToLoop jumps to.
    bool rebuilt = GraphicUtility::IsLayerAtLabel(layer, "loop", 0) || GraphicUtility::IsLayerAtLabel(layer, "in", 0) ||
                   GraphicUtility::IsLayerAtLabel(layer, "out", 0) ||
                   GraphicUtility::IsLayerAtLabel(layer, "loop", -kBlasterLoopLead);
    if (rebuilt) {
      ApplyAgain();
      if (kind_ == kBlasterPanelCentre) ShowStar(starValue_);
    }
    layer->SetMultiplyColor(GetAlpha(), 1.0f, 1.0f, 1.0f);
  }
  for (std::unique_ptr<CULTexture> &picture : pictures_) picture->Update();
  for (CULNumberTexture &number : numbers_) number.Update();
  for (std::unique_ptr<CULKazariFont> &text : texts_)
    if (text) text->Refresh();
  return true;
}

// Pictures go first, then numbers, then texts. Like Update, it needs a finished Setup.
void CBlasterPanel::Draw() {
  for (std::unique_ptr<CULTexture> &picture : pictures_) picture->Draw();
  for (CULNumberTexture &number : numbers_) number.Draw();
  for (std::unique_ptr<CULKazariFont> &text : texts_)
    if (text) text->Draw();
}

}  // namespace MusicSelectComponent
