// The course list's groups, panels and header, its refresh of one level
// and its animations.
#include <cstdlib>

#include "gamehelper-play-mode.h"
#include "gamehelper-skill.h"
#include "gamehelper-skill-badges.h"
#include "scene-skill-list.h"
#include "tl2d-package-table.h"

namespace {

// Runs a column of seven small course panels with one big panel at its centre, for one skill level
// at a time. Build fills the level groups and makes the parts when the stage index is 0; otherwise
// big_ stays null and the moving calls skip their panel work. Start, MoveCourse and ChangeLevel
// pick a state and set glides going, while Refresh writes the courses around the group's cursor
// into the panels. Update steps the glides, then the state, then the fade. The selection getters
// depend on currentLevel_, which stays 0 until a Refresh succeeds.
struct SkillPanelPlace {
  int32_t y, shownX, hiddenX, priority;
};
// Listed from top to bottom, with index 3 as the centre. Priorities fall from 72 at the ends to 66
// at the centre, and the big panel's 64 continues that order. MoveCourse relies on neighbouring
// entries being neighbouring places on screen.
const SkillPanelPlace kSkillPanelPlaces[kSkillPanelCount] = {
    {-63, 907, 1986, 72}, {201, 750, 1833, 70}, {465, 660, 1743, 68}, {876, 637, 1770, 66},
    {1203, 660, 1743, 68}, {1467, 750, 1833, 70}, {1731, 907, 1986, 72}};
constexpr int32_t kSkillCentreY = 876, kSkillBigShownX = 577, kSkillBigHiddenX = 1710, kSkillBigPriority = 64;
constexpr float kSkillMoveSpeed = 40.0f, kSkillLevelChangeSpeed = 160.0f;
constexpr int32_t kSkillFadeDistance = 200, kSkillListRollFrames = 10;
constexpr int32_t kSkillHeaderTextPriority = 57;
const float kSkillHeaderColour[4] = {1, 1, 1, 1};
const GraphicUtility::LayerDefinition kSkillHeaderLayers[] = {{kSkillSelectPackage, "top_title_skill", 59, 1, false},
                                                              {kSkillSelectPackage, "course_info", 60, 1, false},
                                                              {kSkillSelectPackage, "skill_base", 74, 1, false}};
constexpr int32_t kSkillCourseInfoLayer = 1;
const char *const kSkillAveragePaths[] = {"per_2_usr", "per_1_usr", "per_0_usr"};

}  // namespace

bool CSkillLevelListView::Build() {
  Release();
  CMenuComponentBase::Create(0);
  for (SkillLevelGroup &group : groups_) group = SkillLevelGroup();
  // On a later stage the groups stay empty and no panel exists, so big_ doubles as the test for a
  // usable list.
  if (GetStageIndex(false) == 0) {
    FillSkillLevelGroups(&groups_);
    CreateParts();
  }
  states_.Init(this, &CSkillLevelListView::StateFuncHidden);
  return true;
}

void CSkillLevelListView::CreateParts() {
  for (int32_t i = 0; i < kSkillPanelCount; ++i) {
    small_[i] = std::make_unique<CSkillLevelPanel>();
    small_[i]->Create(kSkillPanelPlaces[i].priority, false);
    small_[i]->SetVisible(false);
    small_[i]->MoveTo(kSkillPanelPlaces[i].hiddenX, kSkillPanelPlaces[i].y, 0);
  }
  big_ = std::make_unique<CSkillLevelPanel>();
  big_->Create(kSkillBigPriority, true);
  big_->SetVisible(false);
  big_->MoveTo(kSkillBigHiddenX, kSkillCentreY, 0);
  RenderAllSkillBadges();
  if (FindLoadedGraphicPackage(kSkillSelectPackage)) header_.Create(kSkillHeaderLayers, 3, 0);
  // The badge, average and header text sit on this layer, so header_ has to be created before they
  // are set up.
  TL2D::CLayer *info = header_.GetLayer(kSkillCourseInfoLayer);
  badge_.SetupBasic(info, "skill_usr", nullptr);
  average_.SetupBasic(info, 3, false, kSkillAveragePaths, "score_num_s_%d", nullptr, nullptr);
  headerText_.SetupWithFontSet(nullptr, kSkillHeaderTextPriority, "", 0, 0, kSkillHeaderColour, false, 0, 0, 0, 0);
  headerText_.SetLayer(info);
  headerText_.SetPlaceholderPath("tx_usr");
  headerText_.SetVisible(false);
  built_ = true;
}

void CSkillLevelListView::Release() {
  for (auto &panel : small_) panel.reset();
  big_.reset();
  badge_.Release();
  average_.Release();
  // The text and the two parts above let go of the header's layer before header_.Release()
  // destroys it.
  headerText_.SetLayer(nullptr);
  for (SkillLevelGroup &group : groups_) group = SkillLevelGroup();
  header_.Release();
  currentLevel_ = 0;
  built_ = false;
}

// Sends the panels from wherever they are to their hidden places. The glides go on in Update after
// the state has already passed from Hide to Hidden.
void CSkillLevelListView::HideAll() {
  if (!big_) return;
  states_.SetNextState(&CSkillLevelListView::StateFuncHide);
  for (int32_t i = 0; i < kSkillPanelCount; ++i) {
    small_[i]->PlayOut();
    small_[i]->MoveTo(kSkillPanelPlaces[i].hiddenX, kSkillPanelPlaces[i].y, kSkillMoveSpeed);
  }
  big_->PlayOut();
  big_->MoveTo(kSkillBigHiddenX, kSkillCentreY, kSkillMoveSpeed);
  for (int32_t i = 0; i < 2; ++i)
    if (TL2D::CLayer *layer = header_.GetLayer(i)) layer->SetFrameLabel("out", false, true);
}

void CSkillLevelListView::Start(int32_t level) {
  if (big_) {
    for (int32_t i = 0; i < kSkillPanelCount; ++i) {
      const SkillPanelPlace &place = kSkillPanelPlaces[i];
      // A speed of 0 places the panel at once and gives the glide its starting point; the second
      // call then sets the target. Swapping the two would cancel the glide.
      small_[i]->MoveTo(place.hiddenX, place.y, 0);
      small_[i]->MoveTo(place.shownX, place.y, kSkillMoveSpeed);
      small_[i]->SetVisible(true);
    }
    big_->MoveTo(kSkillBigHiddenX, kSkillCentreY, 0);
    big_->MoveTo(kSkillBigShownX, kSkillCentreY, kSkillMoveSpeed);
    big_->SetVisible(true);
    header_.PlayAll(true);
    // Comes after the panels are made visible, because Refresh hides the places that have no
    // course.
    Refresh(level, true);
  }
  states_.SetNextState(&CSkillLevelListView::StateFuncStart);
}

// Fills the panels from one level, clamped to 1..kSkillTopLevel. An empty level returns false
// before anything is changed, so the former level stays current and on screen.
bool CSkillLevelListView::Refresh(int32_t level, bool playIn) {
  level = level < 1 ? 1 : level > kSkillTopLevel ? kSkillTopLevel : level;
  const SkillLevelGroup &group = groups_[level];
  if (group.entries.empty() || !big_) return false;
  currentLevel_ = level;
  for (int32_t i = 0; i < kSkillPanelCount; ++i) {
    CSkillLevelPanel *panel = small_[i].get();
    // A negative index means that no course falls on this place, as in a level with few courses.
    const int32_t k = SkillPanelEntry(group, i);
    if (k < 0) {
      panel->SetVisible(false);
      continue;
    }
    const SkillCourseEntry &entry = group.entries[k];
    const bool isNew = IsSkillCourseNew(*entry.course);
    panel->SetCourse(entry.course, entry.result, isNew);
    panel->SetVisible(true);
    panel->SetLoopFrame(i == kSkillCentrePanel);
    // Follows SetLoopFrame because both set the frame of the same layer: the later call wins, so
    // an entrance starts at "in" and other refreshes stay near "loop".
    if (playIn) panel->PlayIn();
    if (i != kSkillCentrePanel) continue;
    big_->SetCourse(entry.course, entry.result, isNew);
    big_->SetLoopFrame(true);
    if (playIn) big_->PlayIn();
  }
  // The badge is read back from the big panel, so this has to follow the loop that gives that
  // panel its course.
  badge_.SetTexture(GetSkillBadgeSpriteName(big_->GetSkillBadgeId(), 0), -1);
  badge_.SetVisible(true);
  // The average is held in hundredths of a percent and cut to whole percents: 8765 shows as 87.
  average_.SetValue(group.average / 100, kSkillListRollFrames);
  headerText_.SetText("%s%s", "[sz:16][c:ff555555]", "");
  headerText_.SetVisible(false);
  return true;
}

// Moves the cursor, refills the panels at once and then glides them, so it is the contents that
// jump and the motion that hides the jump. Returns 0 when the cursor did not move, otherwise
// delta.
int32_t CSkillLevelListView::MoveCourse(int32_t delta) {
  if (!big_ || MoveSkillCursor(&groups_[currentLevel_], delta) == 0) return 0;
  Refresh(currentLevel_, false);
  // The panel at the incoming end has no neighbour to start from, so it stays in place: index 6
  // when moving forward, index 0 when moving back.
  const int32_t from = delta < 0 ? 1 : 0, to = delta < 0 ? kSkillPanelCount : kSkillPanelCount - 1;
  for (int32_t i = from; i < to; ++i) {
    // Each panel starts where its new course stood before. With delta 1, panel 3 snaps to place 4
    // at (660, 1203) and glides to its own (637, 876).
    const SkillPanelPlace &start = kSkillPanelPlaces[delta < 0 ? i - 1 : i + 1], &own = kSkillPanelPlaces[i];
    small_[i]->MoveTo(start.shownX, start.y, 0);
    small_[i]->MoveTo(own.shownX, own.y, kSkillMoveSpeed);
  }
  states_.SetNextState(&CSkillLevelListView::StateFuncScroll);
  return delta;
}

// Records the target only. currentLevel_ and the selection keep the old level until the column has
// left and the state calls Refresh.
void CSkillLevelListView::ChangeLevel(int32_t target) {
  targetLevel_ = target;
  states_.SetNextState(&CSkillLevelListView::StateFuncChangeLevel);
}

bool CSkillLevelListView::AnySmallPanelMoving() const {
  for (const auto &panel : small_)
    if (panel && panel->IsMoving()) return true;
  return false;
}

void CSkillLevelListView::StateFuncHide() {
  stateName_ = "Hide";
  if (states_.GetFramesInState() == 0)
    for (auto &panel : small_)
      if (panel) panel->PlayOut();
  states_.SetNextState(&CSkillLevelListView::StateFuncHidden);
}

void CSkillLevelListView::StateFuncHidden() { stateName_ = "Hidden"; }

void CSkillLevelListView::StateFuncStart() {
  stateName_ = "Start";
  if (!AnySmallPanelMoving()) states_.SetNextState(&CSkillLevelListView::StateFuncIdle);
}

void CSkillLevelListView::StateFuncScroll() {
  stateName_ = "Scroll";
  if (!AnySmallPanelMoving()) states_.SetNextState(&CSkillLevelListView::StateFuncIdle);
}

void CSkillLevelListView::StateFuncIdle() { stateName_ = "Idle"; }

// The column slides out to the left and in from the right towards higher
// levels, the other way towards lower ones; the big panel stays.
void CSkillLevelListView::StateFuncChangeLevel() {
  stateName_ = "ChangeLevel";
  if (!big_) {
    states_.SetNextState(&CSkillLevelListView::StateFuncIdle);
    return;
  }
  // Refresh makes currentLevel_ equal to the target in the second step, so the direction holds
  // good only up to that frame; later frames do not use it.
  const bool up = targetLevel_ > currentLevel_;
  const bool first = states_.GetFramesInStep() == 0;
  if (states_.GetStep() == 0) {
    if (first)
      for (int32_t i = 0; i < kSkillPanelCount; ++i) {
        const SkillPanelPlace &p = kSkillPanelPlaces[i];
        small_[i]->MoveTo(p.shownX, p.y, 0);
        // The left exit is shownX - hiddenX, a negative x: the centre panel goes to 637 - 1770 =
        // -1133.
        small_[i]->MoveTo(up ? p.shownX - p.hiddenX : p.hiddenX, p.y, kSkillLevelChangeSpeed);
      }
    // Panel 0 stands for the whole column. A panel still on its way does not matter, as the next
    // step snaps them all to the entry side.
    if (!small_[0]->IsMoving()) states_.SetStep(1);
    return;
  }
  if (first) {
    for (int32_t i = 0; i < kSkillPanelCount; ++i) {
      const SkillPanelPlace &p = kSkillPanelPlaces[i];
      small_[i]->MoveTo(up ? p.hiddenX : p.shownX - p.hiddenX, p.y, 0);
      small_[i]->MoveTo(p.shownX, p.y, kSkillLevelChangeSpeed);
    }
    // The courses change while the column is at its far side. If the target level is empty, the
    // old courses slide back in.
    Refresh(targetLevel_, false);
  }
  if (!small_[0]->IsMoving()) states_.SetNextState(&CSkillLevelListView::StateFuncIdle);
}

// The centre panel stands behind the big one: it fades in as it leaves.
void CSkillLevelListView::FadeNearCentre() {
  for (auto &panel : small_) {
    if (!panel) continue;
    const int32_t d = std::abs(panel->GetY() - kSkillCentreY);
    // At rest the centre panel has d = 0 and alpha 0, while its neighbours, 411 and 327 away, are
    // opaque. A panel 100 from the centre gets 0.5.
    panel->SetAlpha(d < kSkillFadeDistance ? (float)d / kSkillFadeDistance : 1.0f);
  }
}

bool CSkillLevelListView::Update() {
  for (auto &panel : small_)
    if (panel) panel->Update();
  if (big_) big_->Update();
  badge_.Update();
  average_.Update();
  headerText_.Refresh();
  states_.Step();
  // Runs last so that the alpha matches the positions after both the glides and any snap made by
  // the state.
  FadeNearCentre();
  return true;
}

void CSkillLevelListView::Draw() {
  for (auto &panel : small_)
    if (panel) panel->Draw();
  if (big_) big_->Draw();
  if (!built_) return;
  badge_.Draw();
  average_.Draw();
}

// Either value hides the panels. Start and Refresh are what show them, so making the list visible
// does not bring up stale courses.
void CSkillLevelListView::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  for (auto &panel : small_)
    if (panel) panel->SetVisible(false);
  if (big_) big_->SetVisible(false);
}

// The pointer leads into groups_ and is good until the groups are refilled or released. It is null
// before the first successful Refresh.
const SkillCourseEntry *CSkillLevelListView::SelectedEntry() const {
  if (currentLevel_ < 1 || currentLevel_ > kSkillTopLevel) return nullptr;
  const SkillLevelGroup &group = groups_[currentLevel_];
  if (group.cursor < 0 || group.cursor >= (int32_t)group.entries.size()) return nullptr;
  return &group.entries[group.cursor];
}

bool CSkillLevelListView::HasSelectedCourse() const { return SelectedEntry() != nullptr; }

int32_t CSkillLevelListView::GetSelectedSeasonId() const {
  const SkillCourseEntry *e = SelectedEntry();
  // -1 here and 0 for the course id are the same "no course" values that
  // CSkillLevelPanel::SetCourse turns away.
  return e ? e->course->seasonId : -1;
}

int32_t CSkillLevelListView::GetSelectedCourseId() const {
  const SkillCourseEntry *e = SelectedEntry();
  return e ? e->course->courseId : 0;
}

int32_t CSkillLevelListView::GetSelectedTrackMusicId(int32_t track) const {
  const SkillCourseEntry *e = SelectedEntry();
  return e ? GetCourseTrack(e->course, track).musicId : -1;
}

int32_t CSkillLevelListView::GetSelectedTrackDifficulty(int32_t track) const {
  const SkillCourseEntry *e = SelectedEntry();
  return e ? GetCourseTrack(e->course, track).musicType : 6;
}

// Takes a group index from 0, unlike the selection, which starts at level 1. An index out of range
// counts as empty.
int32_t CSkillLevelListView::CountCourses(int32_t group) const {
  return group >= 0 && group < kSkillLevelGroups ? (int32_t)groups_[group].entries.size() : 0;
}

int32_t CSkillLevelListView::CountAllCourses() const {
  int32_t total = 0;
  for (const SkillLevelGroup &group : groups_) total += (int32_t)group.entries.size();
  return total;
}
