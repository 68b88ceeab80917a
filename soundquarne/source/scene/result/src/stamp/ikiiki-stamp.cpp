// The harvest field: the field and its gauges, the squares of the current
// row with their bonuses, the harvest or the revive, the outro that keeps
// the gauges for the player, and the rewards.
#include <algorithm>
#include <cstdio>

#include "app-numbers.h"
#include "device-buttons.h"
#include "device-input.h"
#include "gamedata-manager.h"
#include "gamedata-player-params.h"
#include "gamehelper-crews.h"
#include "result-ikiiki-stamp.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "total/total-common.h"
#include "ui-kazari-font.h"

namespace {

// Runs one showing of the harvest field as a chain of states: intro, harvest, outro, rewards, then
// idle. SetupSheet must succeed first, as it builds the layers, reads the gauge level and decides
// through stampsToAdd_ which way the show goes; SetSquare then fills the squares that the intro
// displays. With a stamp to add, the square at progress_ is harvested and a gauge is used up;
// without one, the character revives and a gauge grows. The new level lives in gaugeLevel_ until
// the outro writes it to the player's record. The intro and the harvest end the show at once when
// the field layer is missing.
enum { kIkiikiTitleText, kIkiikiInstructionText, kIkiikiExplanationText, kIkiikiRewardText, kIkiikiHelpText };
// These index kIkiikiLayout, so the table and these numbers change together: row 1 is the empty
// place the field movie is created in, rows 2 to 11 are the gauges and row 12 is the sign.
constexpr int32_t kIkiikiFieldLayer = 1, kIkiikiKanbanLayer = 12, kIkiikiFirstGaugeLayer = 2;
constexpr int32_t kIkiikiGaugeParamType = 4, kIkiikiGaugeParamId = 7;
constexpr int32_t kIkiikiFieldY = -64, kIkiikiTitleFrames = 180, kIkiikiHarvestWait = 120, kIkiikiHarvestStartAfter = 30;
constexpr int32_t kIkiikiIntroSound = 55, kIkiikiHarvestSound = 196, kIkiikiGaugeTakenSound = 198, kIkiikiGaugeGrownSound = 197,
                  kIkiikiHelpSound = 36, kIkiikiLoopSound = 52, kIkiikiFieldBank = 15, kIkiikiFieldOutVoice = 2;
const char16_t kIkiikiInstruction[] =
    u"[ol:5][ds:3][sz:30][c:ffffff]プレーするたびに[sz:24]野菜が[sz:30]育ちます！[br]"
    u"[sz:30][c:ffe65a]育った野菜を[sz:24]収穫して[sz:30]ボーナスをゲット！";
// The two guide characters' lines: before and after half the field.
const char16_t *const kIkiikiHelpLines[2][2] = {
    {u"[sz:24][c:444444]今日はもう収穫できないよ\nまた明日来てね！", u"[sz:24][c:444444]畑も半分を過ぎたね\nまた明日来てね！"},
    {u"[sz:24][c:444444]野菜が元気をなくしてるよ\nまた明日来てね！", u"[sz:24][c:444444]あと少しで畑が埋まるよ\nまた明日来てね！"}};
// Indexed by guideVariant_, like the first dimension of kIkiikiHelpLines, so each guide keeps its
// own lines.
const char *const kIkiikiGuideMovies[2] = {"guide_01", "guide_02"};
const GraphicUtility::LayerDefinition kIkiikiLayout[kIkiikiLayers] = {
    {kIkiikiPackage, "stamp_get", 12, 1, false}, {-1, "", 12, 1, false},
    {kIkiikiPackage, "gauge_01", 11, 1, false},  {kIkiikiPackage, "gauge_01", 10, 1, false},
    {kIkiikiPackage, "gauge_01", 9, 1, false},   {kIkiikiPackage, "gauge_01", 8, 1, false},
    {kIkiikiPackage, "gauge_01", 7, 1, false},   {kIkiikiPackage, "gauge_01", 6, 1, false},
    {kIkiikiPackage, "gauge_01", 5, 1, false},   {kIkiikiPackage, "gauge_01", 4, 1, false},
    {kIkiikiPackage, "gauge_01", 3, 1, false},   {kIkiikiPackage, "gauge_01", 2, 1, false},
    {kIkiikiPackage, "kanban", 0, 1, false}};

void PlayIkiikiVoice(int32_t voice) { total::Sound().PlayVoice(total::kSystemBank, voice, false); }

// A missing layer counts as having reached the label. The states wait on this test, so a layer
// that failed to load lets them go on instead of holding them forever.
bool IkiikiLayerAt(const TL2D::CLayer *layer, const char *label) {
  return !layer || GraphicUtility::IsLayerPastLabel(layer, label, 0);
}

// Same rule as IkiikiLayerAt for a clip inside a layer. A movie without the label also counts as
// arrived, since waiting for a label that does not exist would not end.
bool IkiikiClipAt(TL2D::CLayerBase *layer, const std::string &path, const char *label) {
  TL2D::CMovieClip *clip = layer ? TL2D::CreateMovieClip(layer, path.c_str()) : nullptr;
  return !clip || clip->GetLabelFrame(label) < 0 || GraphicUtility::IsClipPastLabel(clip, label, 0);
}

void IkiikiClipToLabel(TL2D::CLayerBase *layer, const std::string &path, const char *label) {
  if (TL2D::CMovieClip *clip = layer ? TL2D::CreateMovieClip(layer, path.c_str()) : nullptr)
    clip->SetFrameLabel(label, false, true);
}

void SetCharacterMovie(TL2D::CLayerBase *field, const char *movie) {
  GraphicUtility::AttachPackageMovieToClip(field, "chara_usr", kIkiikiPackage, movie);
}

// SetupSheet reads the level through this and StoreGaugeLevel writes it back, so both work on
// value 0 of the same record.
PlayerParamData *GaugeRecord() { return GetPlayerParamGameData()->GetList(kIkiikiGaugeParamType, kIkiikiGaugeParamId); }

}  // namespace

// Gauges count from 1, layers from kIkiikiFirstGaugeLayer: gauge 1 is layer 2 and gauge 3 is layer
// 4. Values outside the range go to the nearest end, so a level of 0 still names layer 2 and not
// the field in layer 1.
int32_t IkiikiGaugeLayer(int32_t gauge) { return kIkiikiFirstGaugeLayer - 1 + std::clamp(gauge, 1, (int32_t)kIkiikiGauges); }

using Field = CTotalResultIkiikiStampBonusComponent;

CTotalResultIkiikiStampBonusComponent::~CTotalResultIkiikiStampBonusComponent() { Release(); }

// Has to run before SetupSheet, which refuses to work while the first field text is null. The
// reward text starts hidden and is handed to PlayOutro later.
bool CTotalResultIkiikiStampBonusComponent::CreateWithWindow(int32_t priority, CMusicUnlockWindow *unlockWindow) {
  CreateStampWindow(priority, unlockWindow, &kStampSheetTexts);
  for (CULKazariFont *&text : fieldTexts_) text = AddText();
  fieldTexts_[kIkiikiRewardText]->SetPriority(12);
  fieldTexts_[kIkiikiRewardText]->SetVisible(false);
  states_.Init(this, &Field::StateFuncIdle);
  return true;
}

// Clearing the text pointers puts the component back to its state before CreateWithWindow:
// SetupSheet returns false until the texts are added again.
void CTotalResultIkiikiStampBonusComponent::Release() {
  ReleaseStampWindow();
  for (CULKazariFont *&text : fieldTexts_) text = nullptr;
  layers_.Release();
}

void CTotalResultIkiikiStampBonusComponent::Reset() {
  layers_.Release();
  for (CULKazariFont *text : texts_)
    if (text != fieldTexts_[kIkiikiRewardText]) text->SetLayer(nullptr);
  advanceRequested_ = false;
}

// The states step even while the window is inactive, because it is the intro's first step that
// makes it active. They also step before the test, so a state that calls EndShow makes this same
// call return false and skips the text refresh.
bool CTotalResultIkiikiStampBonusComponent::Update() {
  states_.Step();
  if (!IsActive()) return false;
  RefreshTexts();
  return true;
}

// The short way out for a show without a field layer: it goes straight to idle, past the outro and
// the rewards state.
void CTotalResultIkiikiStampBonusComponent::EndShow() {
  SetActive(false);
  states_.SetNextState(&Field::StateFuncIdle);
}

// The gauges stand side by side along the field's "gauge_usr".
void CTotalResultIkiikiStampBonusComponent::Draw() {
  if (IsIdle()) return;
  DrawTexts();
  TL2D::CLayer *field = layers_.GetLayer(kIkiikiFieldLayer);
  TL2D::CMovieClip *anchor = field ? TL2D::CreateMovieClip(field, "gauge_usr") : nullptr;
  // The column test also guards the division by gaugeColumns_ below.
  if (!anchor || gaugeColumns_ <= 0) return;
  int32_t x0 = 0, y0 = 0, width = 0, height = 0;
  anchor->GetPosition(&x0, &y0);
  field->GetSize(&width, &height);
  // The gauges share half the field's width, centred on the anchor. With a field 800 wide, the
  // anchor at x 400, four columns and gauges 80 wide, span is 400 and the gauges land at 220, 320,
  // 420 and 520: a quarter gauge (20) plus 400, minus half the span (200), plus 100 for each
  // column.
  int32_t span = width / 2;
  for (int32_t i = 0; i < gaugeColumns_ && i < kIkiikiGauges; ++i) {
    TL2D::CLayer *gauge = layers_.GetLayer(kIkiikiFirstGaugeLayer + i);
    if (!gauge) continue;
    int32_t w = 0, h = 0;
    gauge->GetSize(&w, &h);
    gauge->SetPosition(w / 4 + x0 + span * i / gaugeColumns_ - span / 2, y0);
  }
  // The anchor clip serves just as a position mark, so it is hidden once its place has been read.
  anchor->SetVisible(false);
}

// Squares count from 0 in the code and from 1 in the movie: index 0 gives "square_01_usr" and
// index 19 gives "square_20_usr".
std::string CTotalResultIkiikiStampBonusComponent::SquareClip(int32_t i) const {
  char path[24];
  std::snprintf(path, sizeof path, "square_%02d_usr", i + 1);
  return path;
}

// Squares beyond the 20 of the field are cut to them.
bool CTotalResultIkiikiStampBonusComponent::SetupSheet(int32_t squares, int32_t progress, const char *title,
                                                       const char *explanation, int32_t stamps, int32_t gaugeColumns) {
  // Refused while a show is running, as the layers its states use would be released under them,
  // and before CreateWithWindow has made the texts.
  if (!IsIdle() || !fieldTexts_[0]) return false;
  rowLength_ = 5;
  squareCount_ = std::clamp(squares, 0, (int32_t)kIkiikiSquares);
  progress_ = std::clamp(progress, 0, squareCount_);
  for (int32_t i = 0; i < kIkiikiSquares; ++i) squares_[i] = IkiikiSquareSlot(), squareLabels_[i].clear();
  // Known before the layers: a field that cannot be shown still pays the
  // square this play harvests.
  stampsDone_ = 0;
  // Limited to the squares still free: 20 squares with progress 19 and 3 stamps give 1. A full
  // field or a stamp count of 0 or less gives 0, which selects the revive in StateFuncHarvest.
  stampsToAdd_ = std::max(0, std::min(squareCount_ - progress_, stamps));
  layers_.Release();
  if (!layers_.Create(kIkiikiLayout, kIkiikiLayers, GetPriority())) return false;
  layers_.StopAll();
  fieldTexts_[kIkiikiRewardText]->SetLayer(layers_.GetLayer(0));
  fieldTexts_[kIkiikiRewardText]->SetPlaceholderPath("font_usr");
  // Fills the row the layout left empty. This comes before the loop below, which places field and
  // sign alike, and before the explanation text is attached to the field layer.
  TL2D::CLayer *field = layers_.CreateLayerAt(kIkiikiFieldLayer, kIkiikiPackage, "ikiiki_stamp_01", 12, 1, false);
  for (TL2D::CLayer *layer : {field, layers_.GetLayer(kIkiikiKanbanLayer)}) {
    if (!layer) continue;
    layer->Stop(false);
    layer->SetPosition(0, kIkiikiFieldY);
  }
  // The sign has a layer of its own, so the copy inside the field movie is hidden.
  GraphicUtility::SetMovieClipVisible(field, "kanban_usr", false);
  struct Placed {
    int32_t text, layer;
    const char *path, *content;
  } placed[] = {{kIkiikiTitleText, kIkiikiKanbanLayer, "title_ikiiki_usr", title ? title : ""},
                {kIkiikiInstructionText, kIkiikiKanbanLayer, "text_usr",
                 GraphicUtility::JapaneseText(kIkiikiInstruction)},
                {kIkiikiExplanationText, kIkiikiFieldLayer, "explain_usr", explanation ? explanation : ""}};
  // Null strings were already turned into empty ones in the table. The texts go through "%s" so
  // that a percent sign in a title is not read as a format. They stay hidden until the intro's
  // first step shows them.
  for (const Placed &p : placed) {
    fieldTexts_[p.text]->SetLayer(layers_.GetLayer(p.layer));
    fieldTexts_[p.text]->SetPlaceholderPath(p.path);
    fieldTexts_[p.text]->SetText("%s", p.content);
    fieldTexts_[p.text]->SetVisible(false);
  }
  // The level is kept as read, while the number of gauges set playing is clamped: a stored 0 still
  // shows one gauge, but gaugeLevel_ stays 0.
  gaugeLevel_ = GaugeRecord()->GetValue(0);
  int32_t shown = std::clamp(gaugeLevel_, 1, (int32_t)kIkiikiGauges);
  for (int32_t gauge = 1; gauge <= kIkiikiGauges; ++gauge) {
    TL2D::CLayer *layer = layers_.GetLayer(IkiikiGaugeLayer(gauge));
    if (!layer || gauge > shown) continue;
    layer->Play(true);
    layer->GetRootClip()->SetFrameLabel("loop", false, true);
  }
  gaugeColumns_ = gaugeColumns;
  playedGaugeLayer_ = -1;
  return true;
}

// Relies on the counts set by SetupSheet, so it is called after it. Indexes outside the sheet are
// ignored.
void CTotalResultIkiikiStampBonusComponent::SetSquare(int32_t index, int32_t packets, int32_t blocks,
                                                      int32_t rewardId, char kind, bool display) {
  if (index < 0 || index >= squareCount_) return;
  // Only the square about to be harvested supplies the reward, and it passes the kind as given,
  // before the next line derives one.
  if (stampsToAdd_ > 0 && index == progress_) SetCurrentReward(packets, blocks, rewardId, kind);
  // A square without a kind gets one from its amounts, blocks first: 3 packets and 2 blocks give
  // 'b', 3 packets alone give 'p'. Without amounts the kind stays 0 and ShowSquare leaves the
  // square alone.
  if (kind == 0) kind = blocks > 0 ? 'b' : packets > 0 ? 'p' : 0;
  squares_[index] = {packets, blocks, rewardId, kind, display};
  if (index < progress_) IkiikiClipToLabel(layers_.GetLayer(kIkiikiFieldLayer), SquareClip(index), "loop4");
}

// rowEnd is exclusive. Squares from progress_ up to it show their bonus, later ones get just their
// vegetable texture. A rowEnd past the last square does no harm, because the loop stops at
// squareCount_.
void CTotalResultIkiikiStampBonusComponent::ShowSquares(int32_t rowEnd) {
  currentRowEnd_ = rowEnd;
  for (int32_t i = progress_; i < squareCount_; ++i) ShowSquare(i, i < rowEnd);
}

void CTotalResultIkiikiStampBonusComponent::ShowSquare(int32_t i, bool inCurrentRow) {
  const IkiikiSquareSlot &slot = squares_[i];
  if (i < progress_ || slot.kind == 0) return;
  TL2D::CLayer *field = layers_.GetLayer(kIkiikiFieldLayer);
  std::string clip = SquareClip(i);
  char texture[24];
  std::snprintf(texture, sizeof texture, "vegetable_%02d", i + 1);
  GraphicUtility::SetMovieClipTexture(field, (clip + "/vegetable_usr").c_str(), texture);
  if (!inCurrentRow) return;
  int32_t crewKind = slot.kind == 'c' ? GetCrewKind(slot.rewardId) : 0;
  // The size decides both the square's label and the path of its bonus clip, so the two have to
  // come from the same flag. Kind 'e' and crews of kind 1 use the big clip, everything else the
  // small one.
  bool big = slot.kind == 'e' || crewKind == 1;
  IkiikiClipToLabel(field, clip, big ? "loop2" : "loop1");
  std::string bonus = clip + (big ? "/next_bonus_big_usr" : "/next_bonus_small_usr");
  TL2D::CMovieClip *bonusClip = field ? TL2D::CreateMovieClip(field, bonus.c_str()) : nullptr;
  std::string &label = squareLabels_[i];
  // The label is remembered in squareLabels_ even when the bonus clip could not be found.
  auto setLabel = [&](const char *name) {
    if (bonusClip) bonusClip->SetFrameLabel(name, false, false);
    label = name;
  };
  std::string base = bonus + "/";
  bool amounts = slot.packets > 0 || slot.blocks > 0;
  switch (slot.kind) {
    case 'a':
      setLabel(amounts ? "b02" : "b03");
      ShowStampAmounts(field, base, slot.packets, slot.blocks, false, false);
      // A card that is not to be displayed, or whose picture cannot be set, gets the "ap_hatena"
      // texture in its place.
      if (!slot.display || !ShowStampCard(field, (base + "appealcard_usr").c_str(), sequence_.GetCardTexture(slot.rewardId)))
        GraphicUtility::SetMovieClipTexture(field, (base + "appealcard_usr").c_str(), "ap_hatena");
      return;
    case 'b':
    case 'p':
      setLabel(slot.packets > 0 && slot.blocks > 0 ? "b04" : "b01");
      ShowStampAmounts(field, base, slot.packets, slot.blocks, false, false);
      return;
    case 'c': {
      // A crew of another kind has no clip here, so its square keeps its vegetable but gets no
      // bonus label.
      if (crewKind != 1 && crewKind != 2) return;
      setLabel(crewKind == 1 ? "b07" : "b08");
      std::string crewClip = base + (crewKind == 1 ? "crew_usr" : "subcrew_usr");
      if (!slot.display || !ShowStampCrew(field, crewClip.c_str(), slot.rewardId))
        GraphicUtility::SetMovieClipVisible(field, crewClip.c_str(), false);
      return;
    }
    case 'e':
      setLabel("b06");
      if (slot.display) ShowStampJacket(field, (base + "jacket").c_str(), slot.rewardId);
      return;
    default:
      return;
  }
}

// The index is stored before the layer is checked. HarvestStep waits on playedGaugeLayer_, and
// with a missing layer that wait counts as over, so the step still advances.
void CTotalResultIkiikiStampBonusComponent::PlayGauge(int32_t layerIndex, const char *label) {
  playedGaugeLayer_ = layerIndex;
  TL2D::CLayer *gauge = layers_.GetLayer(layerIndex);
  if (!gauge) return;
  gauge->Play(true);
  gauge->GetRootClip()->SetFrameLabel(label, false, true);
}

void CTotalResultIkiikiStampBonusComponent::StoreGaugeLevel() { GaugeRecord()->SetValue(0, gaugeLevel_); }

// ---- states ----

static int32_t NextRowEnd(int32_t from, int32_t rowLength) { return (from / rowLength + 1) * rowLength; }

void Field::StateFuncIntro() {
  TL2D::CLayer *field = layers_.GetLayer(kIkiikiFieldLayer);
  TL2D::CLayer *kanban = layers_.GetLayer(kIkiikiKanbanLayer);
  // Tested before SetActive, so a show without a field does not become active at all.
  if (!field) return EndShow();
  int32_t t = states_.GetFramesInStep();
  switch (states_.GetStep()) {
    case 0:
      SetActive(true);
      layers_.ResetEffectAll();
      field->Play(true);
      for (int32_t text : {kIkiikiTitleText, kIkiikiInstructionText, kIkiikiExplanationText}) fieldTexts_[text]->SetVisible(true);
      PlayIkiikiVoice(kIkiikiIntroSound);
      // Nothing to harvest: the tired character and one of two guides appear, chosen at random.
      // guideVariant_ selects the guide's movie and its line together.
      if (stampsToAdd_ <= 0) {
        guideVariant_ = RandomInt(2) != 0 ? 1 : 0;
        fieldTexts_[kIkiikiHelpText]->SetLayer(field);
        fieldTexts_[kIkiikiHelpText]->SetPlaceholderPath("help_ikiiki_usr/serifu_help_usr");
        // The halfway square itself still belongs to the first half: with 20 squares, a progress
        // of 10 takes the first line and 11 the second.
        fieldTexts_[kIkiikiHelpText]->SetText(
            "%s", GraphicUtility::JapaneseText(kIkiikiHelpLines[guideVariant_][squareCount_ / 2 >= progress_ ? 0 : 1]));
        fieldTexts_[kIkiikiHelpText]->SetVisible(true);
        SetCharacterMovie(field, "chara_tired");
        GraphicUtility::AttachPackageMovieToClip(field, "help_ikiiki_usr", kIkiikiPackage, kIkiikiGuideMovies[guideVariant_]);
      } else {
        SetCharacterMovie(field, "chara_normal");
        GraphicUtility::SetMovieClipVisible(field, "help_ikiiki_usr", false);
      }
      // The end of the row that holds progress_: with rows of 5, a progress of 7 gives 10, and so
      // does 5, as a row just begun is shown whole.
      ShowSquares(NextRowEnd(progress_, rowLength_));
      states_.SetStep(1);
      return;
    case 1:
      if (t == 0 && kanban) kanban->Play(true);
      // The sign must have finished coming in before the time or the start button counts, so a
      // press cannot cut off its entrance. After that it stays until frame 180 or a press.
      if (IkiikiLayerAt(kanban, "loop") && (t >= kIkiikiTitleFrames || IsStartPressed())) states_.SetStep(2);
      return;
    case 2:
      if (t == 0 && kanban) kanban->GetRootClip()->SetFrameLabel("up", false, true);
      if (IkiikiLayerAt(kanban, "loop1")) states_.SetStep(3);
      return;
    default:
      if (IkiikiLayerAt(field, "loop")) states_.SetNextState(&Field::StateFuncHarvest);
      return;
  }
}

// Steps 1 to 4 play the harvest of the square at progress_, and step 7 is the closing wait shared
// with the revive. Steps 5 and 6 belong to ReviveStep. The step and its frame come from
// StateFuncHarvest, so t is 0 on the first frame of each step.
void CTotalResultIkiikiStampBonusComponent::HarvestStep(int32_t step, int32_t t, bool start) {
  TL2D::CLayer *field = layers_.GetLayer(kIkiikiFieldLayer);
  std::string clip = SquareClip(progress_);
  switch (step) {
    case 1:
      if (t == 0) {
        IkiikiClipToLabel(field, clip, "in");
        if (TL2D::CMovieClip *vegetable = field ? TL2D::CreateMovieClip(field, (clip + "/vegetable_usr").c_str()) : nullptr)
          vegetable->Stop(false);
      }
      if (t == 1) PlayIkiikiVoice(kIkiikiHarvestSound);
      if (IkiikiClipAt(field, clip, "loop3")) states_.SetStep(2);
      return;
    case 2:
      if (t == 0) {
        // The pending amounts are tested right after ReleasePending. With both at zero the step
        // ends on its first frame, otherwise it holds for 60 frames.
        amounts_.ReleasePending();
        if (amounts_.pendingPackets == 0 && amounts_.pendingBlocks == 0) states_.SetStep(3);
      } else if (t == 60) {
        states_.SetStep(3);
      }
      return;
    case 3:
      // The gauge of the current level plays its exit, and the level drops once that has reached
      // "loop1". At level 3 this plays layer 4 and leaves the level at 2. Lowering it earlier
      // would pick the wrong gauge.
      if (t == 30) {
        PlayGauge(IkiikiGaugeLayer(gaugeLevel_), "in");
        PlayIkiikiVoice(kIkiikiGaugeTakenSound);
      } else if (t > 30 && IkiikiLayerAt(layers_.GetLayer(playedGaugeLayer_), "loop1")) {
        --gaugeLevel_;
        states_.SetStep(4);
      }
      return;
    case 4:
      if (t == 30) {
        IkiikiClipToLabel(field, clip, "out");
        total::Sound().PlayVoice(kIkiikiFieldBank, kIkiikiFieldOutVoice, false);
        // The harvested square ends a row, so the next row's bonuses appear. ShowSquares starts at
        // progress_, which is therefore raised for the call: at progress 4 it becomes 5 and
        // squares 5 to 9 are shown. It is lowered again because the wait for "out_end" below still
        // looks up the harvested square through progress_.
        if ((progress_ + 1) % rowLength_ == 0) {
          ++progress_;
          ShowSquares(progress_ + rowLength_);
          --progress_;
        }
      } else if (t > 30 && IkiikiClipAt(field, clip, "out_end")) {
        states_.SetStep(7);
      }
      return;
    default:
      if (t == kIkiikiHarvestWait || start) {
        total::Sound().StopVoice(total::kSystemBank, kIkiikiLoopSound);
        states_.SetNextState(&Field::StateFuncOutro);
      }
      return;
  }
}

// The way without a harvest: step 5 brings in the guide and step 6 revives the character, then
// both routes meet in step 7 of HarvestStep. The start button is not passed in, so this part
// cannot be skipped.
void CTotalResultIkiikiStampBonusComponent::ReviveStep(int32_t step, int32_t t) {
  TL2D::CLayer *field = layers_.GetLayer(kIkiikiFieldLayer);
  if (step == 5) {
    if (t == 0) IkiikiClipToLabel(field, "help_ikiiki_usr", "in");
    if (IkiikiClipAt(field, "help_ikiiki_usr", "loop1")) {
      PlayIkiikiVoice(kIkiikiHelpSound);
      states_.SetStep(6);
    }
    return;
  }
  if (t == 30) SetCharacterMovie(field, "chara_revive");
  // The gauge after the current level grows: at level 3 this plays gauge 4, in layer 5. The level
  // itself follows when the character's movie has ended.
  if (t == 70) {
    PlayGauge(IkiikiGaugeLayer(gaugeLevel_ + 1), "in1");
    PlayIkiikiVoice(kIkiikiGaugeGrownSound);
  }
  if (t > 70 && IkiikiClipAt(field, "chara_usr", "out_end")) {
    SetCharacterMovie(field, "chara_normal");
    ++gaugeLevel_;
    states_.SetStep(7);
  }
}

void Field::StateFuncHarvest() {
  if (!layers_.GetLayer(kIkiikiFieldLayer)) return EndShow();
  int32_t t = states_.GetFramesInStep(), step = states_.GetStep();
  // A press counts from frame 31 of a step on, so one carried over from the step before does not
  // skip the next.
  bool start = IsStartPressed() && t > kIkiikiHarvestStartAfter;
  if (step == 0) {
    if (t == kIkiikiHarvestWait || start) states_.SetStep(stampsToAdd_ > 0 ? 1 : 5);
  } else if (step == 5 || step == 6) {
    ReviveStep(step, t);
  } else {
    HarvestStep(step, t, start);
  }
}

// The sign goes out with the field and the gauges are kept for the player.
void Field::StateFuncOutro() {
  TL2D::CLayer *field = layers_.GetLayer(kIkiikiFieldLayer);
  // Done on the first frame only, so the label is not restarted and the level is written once.
  // Until this point the record holds the old level, and a show that ends early leaves it
  // unchanged.
  if (field && states_.IsFirstFrame()) {
    if (TL2D::CLayer *kanban = layers_.GetLayer(kIkiikiKanbanLayer)) kanban->GetRootClip()->SetFrameLabel("out", false, true);
    StoreGaugeLevel();
  }
  OutroFrame frame = PlayOutro(field, states_.IsFirstFrame(), layers_.GetLayer(0), fieldTexts_[kIkiikiRewardText]);
  if (frame == kOutroNoSheet) EndShow();
  if (frame == kOutroDone) states_.SetNextState(&Field::StateFuncRewards);
}

void Field::StateFuncRewards() {
  // PlayRewards is called each frame until it returns true.
  if (PlayRewards()) states_.SetNextState(&Field::StateFuncIdle);
}
