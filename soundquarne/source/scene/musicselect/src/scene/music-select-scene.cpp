// The music select's life: attach counts the selects, the load thread
// brings the packages in, the loaded step builds the layers, the list, the
// information panel and the menu frame with its countdown, the main step
// runs the states and the widgets, and the detach releases them.
#include "musicselect-helpers.h"
#include "musicselect-scene.h"

#include <cstdio>
#include <iterator>

#include "app-debug-trace.h"
#include "app-shutter.h"
#include "app-stage-loading.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-music-font.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "model/guide-texts.h"
#include "network-system.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "scene/scene-sounds.h"
#include "ui-menu-frame.h"
#include "ui-print.h"

namespace {

const char kSceneModule[] = "MusicSelect";
const char kSizeMark[] = "[sz:20]";
// LoadInThread loads this array and OnDetachScene releases the same one, so an id added here gets
// both. Package 39 is handled apart, for the extra stage only.
const int32_t kScenePackages[] = {35, 178, 212, 75};
constexpr int32_t kIntroTopPackage = 39, kExtraStageState = 3;
constexpr int32_t kStageLoadingPriority = 30, kShutterPriority = 38;
constexpr int32_t kMenuFrameMode = 2, kMenuFramePriority = 64;
constexpr int32_t kSeconds = 90, kLightStartSeconds = 80, kLightStartMode = 5, kLightStartFolder = 103;
constexpr int32_t kLastStartFolder = 107, kSortNameText = 66;
constexpr int32_t kBlockDigits = 8, kSceneTrackCountParam = 48;
constexpr int32_t kLampBrowsing = 5, kLampStill = 6;
constexpr int32_t kTextFont = 1, kTextLeft = 0, kSortX = 40, kSortY = 1560, kFolderX = 40, kFolderY = 1600;
constexpr int32_t kMessageX = 540, kMessageY = 1400, kMessageCentred = 5;
// Indexed by stageState_, which StageRow keeps within 0 to 3; the array needs an entry for each.
const char *const kTrackTextures[] = {"usr_track_01", "usr_track_02", "usr_track_final", "usr_track_ex"};

// Outlives the scene objects. The log prints it before the increment, so the first select shows 0.
int32_t g_attaches = 0;

// The position is the layer's index, and other code uses it by number: 0 is the main layer, 1 the
// matching wait's window, 5 the block digits. Entries with package -1 are skipped when the layers
// are made, and slot 6 is filled only on the extra stage.
const GraphicUtility::LayerDefinition kLayers[kMusicSelectLayers] = {
    {35, "ms_all", 61, 1, false},       {212, "window", 57, 1, false},    {35, "black_screen", 63, 1, false},
    {35, "screen", 74, 1, false},       {35, "text_score_top", 39, 1, false}, {35, "shop_blc", 36, 1, false},
    {-1, nullptr, 30, 1, false},        {-1, nullptr, 74, 1, false},      {-1, nullptr, 30, 1, false},
    {35, "shutter_new", 30, 1, false},
};

// Limits the state to 0 to 3: -1 becomes 0 and 5 becomes 3, so it can serve as an array index.
int32_t StageRow() {
  int32_t state = GetCurrentStageState(false);
  return state < 0 ? 0 : state > kExtraStageState ? kExtraStageState : state;
}

// The first rule that fits wins: the mode's fixed folder 0, then folder 103 for play mode 5, then
// the player's stored folder. A missing setting or a value outside 0 to 107, such as 108, gives
// -1.
int32_t StartingFolder() {
  if (IsVorsenMode()) return 0;
  if (GetPlayMode() == kLightStartMode) return kLightStartFolder;
  const PlayerSettingData *settings = GetPlayerSettingRecord();
  int32_t stored = settings ? settings->narrow_down : -1;
  return stored >= 0 && stored <= kLastStartFolder ? stored : -1;
}

int32_t StartingSort() {
  const PlayerSettingData *settings = GetPlayerSettingRecord();
  int32_t stored = settings ? settings->sort_type : -1;
  // The upper bound is a count, so it is excluded here, unlike the last folder's id above.
  return stored >= 0 && stored < kMusicSelectSorts ? stored : -1;
}

// Takes -1 from StartingSort and gives an empty name for it. Sort 2 reads guide text 68, and a
// null text becomes an empty string, since a std::string must not be built from null.
std::string SortName(int32_t sort_index) {
  if (sort_index < 0 || sort_index >= kMusicSelectSorts) return "";
  const char *text = CurrentGuideText(kSortNameText + sort_index);
  return text ? text : "";
}

// The size, colour and face marks ("[sz:20]", "[c:...]", "[/c]") are the
// decorated fonts'; the plain print shows the text between them.
std::string Unmarked(const std::string &text) {
  // "[sz:20]LEVEL" gives "LEVEL": at the bracket i jumps to the closing one and the loop steps
  // past it. An opening bracket that is never closed is kept as ordinary text.
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t close = text[i] == '[' ? text.find(']', i) : std::string::npos;
    if (close == std::string::npos) plain += text[i];
    else i = close;
  }
  return plain;
}

}  // namespace

CMusicSelectScene::CMusicSelectScene() = default;

// Covers a scene destroyed without a detach. OnDetachScene sets both pointers to null, so neither
// object is destroyed twice.
CMusicSelectScene::~CMusicSelectScene() {
  if (targets_) DestroyMatchingTargetList();
  if (menuFrame_) DestroyMenuFrame();
}

CProcess *CreateMusicSelectScene() { return new CMusicSelectScene; }

bool CMusicSelectScene::OnAttachScene(intptr_t) {
  log_info(kSceneModule, "CMusicSelectScene::OnAttach %d", g_attaches++);
  return true;
}

// A package that fails is logged and the next one is still tried, so a failure does not stop the
// load.
void CMusicSelectScene::LoadInThread() {
  RefreshMusicSelectData();
  for (int32_t id : kScenePackages)
    if (!GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey))
      log_warning(kSceneModule, "package %d did not load", id);
}

void CMusicSelectScene::OnLoaded() {
  // Set first, because the extra stage's package, BuildScreen's layers and textures and the
  // release at detach all depend on it.
  stageState_ = StageRow();
  // The glyphs go onto the font set's texture, which the main thread owns;
  // the list never renders one while it scrolls.
  MusicFontUtility::PreloadAllCharacters();
  CStageLoading::Create(kStageLoadingPriority);
  // The pointer is kept only after a successful creation, and so also tells whether there is a
  // list to destroy.
  if (CreateMatchingTargetList()) targets_ = GetMatchingTargetList();
  // Must come before BuildScreen, which creates layer 6 from this package.
  if (stageState_ == kExtraStageState)
    GraphicUtility::LoadPackage(kIntroTopPackage, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
  BuildScreen();
  states_.Init(this, &CMusicSelectScene::StateFuncIntro);
  promptGiven_ = false;
  peerFlag_ = false;
  CShutter::GetInstance()->SetPriority(kShutterPriority);
  // The browsing music ducks under a preview that loops until the next.
  preview_ = PreviewPlayer();
  preview_.SetFade(music_select_sounds::kBrowsingMusicVoice);
  preview_.Hold();
  // Comes last, when the widgets and the first state are in place for the main step.
  SetNextPhase(kPjoPhaseMain);
}

// The order matters: the layers come before the matching wait and the information panel, which
// take theirs from them, the menu frame before the two input widgets that receive it, and the list
// before the selection that is read back from it.
void CMusicSelectScene::BuildScreen() {
  // A movie the packages lack leaves its slot empty; the rest still shows.
  layers_.Allocate(kMusicSelectLayers);
  for (int32_t index = 0; index < kMusicSelectLayers; ++index)
    if (kLayers[index].packageId >= 0) layers_.CreateLayerAtFromDefinition(index, &kLayers[index]);
  if (stageState_ == kExtraStageState) layers_.CreateLayerAt(6, kIntroTopPackage, "in_top_ex", 30, 1, false);
  layers_.StopAll();
  music_select_sounds::Sound().StopBank(music_select_sounds::kPreviewBank);
  menuFrame_ = CreateMenuFrame(kMenuFrameMode, kMenuFramePriority);
  if (menuFrame_) {
    bool event = IsEventOperationMode() || IsVorsenMode();
    // The countdown is 80 seconds in play mode 5 and 90 otherwise; the second argument is false in
    // event operation and in Vorsen mode.
    menuFrame_->InitTimer(GetPlayMode() == kLightStartMode ? kLightStartSeconds : kSeconds, !event, true);
  }
  network_ = CNetworkSystem::GetInstance();
  syncWait_.Setup(layers_.GetLayer(1));
  TL2D::CLayer *main = layers_.GetLayer(0);
  info_ = std::make_unique<MusicSelectComponent::CMusicInfo>();
  info_->SetupOnScreen(main);
  list_ = std::make_unique<CMusicList>();
  // The last argument is false only on the day's first play while the stage row is 0.
  list_->Setup(StartingFolder(), StartingSort(), !(IsFirstPlayToday() && stageState_ == 0));
  optionPanel_ = std::make_unique<MusicSelectComponent::COptionPanel>();
  optionPanel_->Setup();
  yesNo_ = std::make_unique<MusicSelectComponent::CMusicSelectYesNo>();
  yesNo_->Setup();
  purchase_ = std::make_unique<MusicSelectComponent::CMusicSelectInput>();
  purchase_->Setup(menuFrame_);
  mixInput_ = std::make_unique<MusicSelectComponent::CMusicSelectAutomationIDInput>();
  mixInput_->Setup(menuFrame_);
  mixInfo_ = std::make_unique<CAutomationMusicInfo>();
  sourceList_ = std::make_unique<CAutomationSourceList>();
  blaster_ = std::make_unique<MusicSelectComponent::CBlasterList>();
  blaster_->Setup();
  // The same player parameter, 48, that item 8 of the options switches, so the strip starts with
  // the player's stored choice.
  mixRequest_.mode = GetPlayerMainParam(kSceneTrackCountParam);
  if (main) GraphicUtility::SetMovieClipTexture(main, "ms_sel_usr/music_number_usr", kTrackTextures[stageState_]);
  ShowPartnerVipBadge(main);
  // Only the requested sort, possibly -1. If the list settles on another one, MoveMain sees the
  // difference and corrects the text.
  shownSort_ = StartingSort();
  SetSortLabels(shownSort_, false);
  folderText_.clear();
  // Read back from the list after its setup, so that both information panels start on the chart
  // the list stands on.
  selection_ = list_->GetRememberedSelection();
  selection_.SetMusicId(selection_.music_id);
  info_->SetMusic(selection_, true);
  FollowMixFolder();
  ShowBlocks();
}

const char *CMusicSelectScene::GetTrackTexture() const { return kTrackTextures[stageState_]; }

void CMusicSelectScene::ShowBlocks() {
  TL2D::CLayer *blocks = layers_.GetLayer(5);
  if (!blocks) return;
  uint32_t value = GetPlayerBlocks();
  // Each clip is named by its place value: for 1234 the third pass has place 100, clip
  // blc_have_00000100 and texture score_num_s_2. Leading places show 0, and digits above the
  // eighth are not shown.
  for (int32_t digit = 0, place = 1; digit < kBlockDigits; ++digit, place *= 10) {
    char clip[32], texture[32];
    std::snprintf(clip, sizeof clip, "blc_have_%08d", place);
    std::snprintf(texture, sizeof texture, "score_num_s_%u", (unsigned)(value / place % 10));
    GraphicUtility::SetMovieClipTexture(blocks, clip, texture);
  }
}

// Slot 0 gets the given sort and the others follow it in a circle, so after the last sort comes
// sort 0. With -1, slot 0 holds only the size mark and slot 1 holds sort 0. With labels_only the
// current-sort text stays as it is.
void CMusicSelectScene::SetSortLabels(int32_t sort_index, bool labels_only) {
  if (!labels_only) sortText_ = kSizeMark + SortName(sort_index);
  sortNames_[0] = kSizeMark + SortName(sort_index);
  for (int32_t i = 1; i < kMusicSelectSorts; ++i) {
    int32_t next = ((sort_index + i) % kMusicSelectSorts + kMusicSelectSorts) % kMusicSelectSorts;
    sortNames_[i] = kSizeMark + SortName(next);
  }
}

void CMusicSelectScene::MoveMain(bool) {
  // The state runs before the widgets, so what it sets on them is there for their update in the
  // same frame.
  states_.Step();
  preview_.Step();
  if (browsing_) ++browsingFrames_;
  if (menuFrame_) menuFrame_->Update();
  if (targets_) targets_->Update();
  if (info_) info_->Update();
  if (list_) list_->Update();
  if (blaster_) blaster_->Update();
  if (optionPanel_) optionPanel_->Move();
  if (yesNo_) yesNo_->Update();
  if (purchase_) purchase_->Update();
  if (mixInput_) mixInput_->Move();
  if (mixInfo_) mixInfo_->Move();
  if (sourceList_) sourceList_->Move();
  if (messageFrames_ > 0) --messageFrames_;
  // Having no state at all counts as still too, so the lamps do not show the browsing pattern
  // then.
  bool still = states_.IsState(&CMusicSelectScene::StateFuncIntro) ||
               states_.IsState(&CMusicSelectScene::StateFuncMatchingSync) ||
               states_.IsState(&CMusicSelectScene::StateFuncDecide) || !states_.GetState();
  if (CJRMADevice *device = GetJRMADevice()) {
    if (still) device->SetLampPattern(kLampStill);
    else device->SetLampPatternEx(kLampBrowsing, false);
  }
  // The layout has no sort carousel yet: the current-sort text follows the
  // order the list applied.
  if (list_ && list_->GetSortIndex() != shownSort_) {
    // The text is rebuilt only when the list's index differs from the one last shown; the folder
    // text below is rebuilt every frame.
    shownSort_ = list_->GetSortIndex();
    sortText_ = kSizeMark + SortName(shownSort_);
  }
  if (list_) folderText_ = kSizeMark + list_->GetBreadcrumb();
  if (CStageLoading *loading = GetStageLoading()) loading->Update();
}

// A new message replaces the one showing and starts its 180 frames over; MoveMain counts them down
// and OnRender draws while any are left.
void CMusicSelectScene::SetMessage(const char *text) {
  static constexpr int32_t kMessageFrames = 180;
  message_ = text;
  messageFrames_ = kMessageFrames;
}

void CMusicSelectScene::OnRender() {
  if (!IsDrawEnabled()) return;
  if (menuFrame_) menuFrame_->Draw();
  if (info_) info_->Draw();
  if (mixInfo_) mixInfo_->Render();
  if (sourceList_) sourceList_->Render();
  if (list_) list_->Draw();
  if (blaster_) blaster_->Draw();
  if (purchase_) purchase_->Draw();
  if (optionPanel_) optionPanel_->Render();
  if (yesNo_) yesNo_->Draw();
  if (mixInput_) mixInput_->Render();
  syncWait_.Draw();
  // Names are passed through "%s" so that a percent sign in one is not read as a format.
  PrintTextEx(kSortX, kSortY, {1, 1, 1, 1}, kTextFont, kTextLeft, "%s", Unmarked(sortText_).c_str());
  PrintTextEx(kFolderX, kFolderY, {1, 1, 1, 1}, kTextFont, kTextLeft, "%s", Unmarked(folderText_).c_str());
  if (messageFrames_ > 0)
    PrintTextEx(kMessageX, kMessageY, {1, 1, 1, 1}, kTextFont, kMessageCentred, "%s", message_.c_str());
  if (CStageLoading *loading = GetStageLoading()) loading->Draw();
}

// Takes the scene down from its users to what they use: the widgets go before the menu frame, the
// layers after them, and the packages once the layers are released.
void CMusicSelectScene::OnDetachScene() {
  preview_.Stop();
  if (list_) list_->Release();
  if (info_) info_->Release();
  list_.reset();
  info_.reset();
  if (optionPanel_) optionPanel_->Release();
  optionPanel_.reset();
  purchase_.reset();
  yesNo_.reset();
  if (mixInput_) mixInput_->Release();
  mixInput_.reset();
  mixInfo_.reset();
  sourceList_.reset();
  if (blaster_) blaster_->Release();
  blaster_.reset();
  ReleaseBlasterGauge();
  if (targets_) DestroyMatchingTargetList();
  // Set to null so that the destructor does not destroy the list again.
  targets_ = nullptr;
  if (menuFrame_) DestroyMenuFrame();
  menuFrame_ = nullptr;
  // A MIX build still running is waited out here.
  mixJobs_.reset();
  // Goes before the layers, because it was set up with layer 1.
  syncWait_.Release();
  network_ = nullptr;
  layers_.Release();
  // The same test as in OnLoaded, so package 39 is released just when this scene asked for it.
  if (stageState_ == kExtraStageState) GraphicUtility::ReleasePackage(kIntroTopPackage, false);
  // Together: one by one, each waits a cycle of the loader thread.
  GraphicUtility::ReleasePackages(kScenePackages, static_cast<int32_t>(std::size(kScenePackages)));
  // Takes back the cap that RefreshMusicSelectData may have set from the player's skill, so it
  // does not outlast the scene.
  ForgetMusicSelectLevelCap();
  log_info(kSceneModule, "CMusicSelectScene::OnDetach");
}
