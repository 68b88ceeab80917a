// The title's event icons over the events, the operation mode, the common
// data's limited entries and the festival information.
#include "attract/title-event-icons.h"

#include "gamedata-common.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"

namespace {

// Indexed by slot, so the first chosen icon goes to "icon04_usr".
const char *const kTitleIconPlaceholders[kTitleEventIconSlots] = {"icon04_usr", "icon03_usr", "icon02_usr",
                                                                  "icon01_usr"};

}  // namespace

// Where the common or festival data is absent, the defaults stay and the icons that depend on it
// do not apply.
TitleEventConditions ReadTitleEventConditions() {
  TitleEventConditions conditions;
  conditions.policyBreakEvent = IsEventActive("ICON_POLICY_BREAK");
  conditions.floorInfectionEvent = IsEventActive("ICON_FLOOR_INFECTION");
  conditions.tournamentMode = IsVorsenMode();
  conditions.factoryEvent = GetEventParam("FACTORY", nullptr);
  if (const CCommonGameData *common = GetCommonGameData()) conditions.limitedEntry = common->GetLimitedEntryCount();
  if (const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData())
    conditions.festivalOpen = festival->fes_id != 0 && festival->is_open;
  return conditions;
}

// The candidates' order is their priority. When all five apply outside tournament mode, the fifth
// finds no slot and is dropped; in tournament mode the first two fall out and the other three take
// slots 0 to 2. Elements past the count are not written, so the caller must go by the count.
int32_t ChooseTitleEventIcons(const TitleEventConditions &c, const char *textures[kTitleEventIconSlots]) {
  const struct {
    bool applies;
    const char *texture;
  } candidates[] = {
      {c.policyBreakEvent && !c.tournamentMode, "policybreak_icon"},
      {c.floorInfectionEvent && !c.tournamentMode, "floorinfection_icon"},
      {c.factoryEvent, "goodscampaign_03"},
      {c.limitedEntry > 0, "limitedentry_icon"},
      {c.festivalOpen, "2019qrnfes_1"},
  };
  int32_t count = 0;
  for (const auto &candidate : candidates)
    if (candidate.applies && count < kTitleEventIconSlots) textures[count++] = candidate.texture;
  return count;
}

// The slot is not checked and must be 0 to 3.
const char *TitleEventIconPlaceholder(int32_t slot) { return kTitleIconPlaceholders[slot]; }

// The conditions are used only here, so a later change in the service's data needs another Create
// to show.
void TitleEventIcons::Create(TL2D::CLayerBase *layer, const TitleEventConditions &conditions) {
  const char *textures[kTitleEventIconSlots] = {};
  int32_t count = ChooseTitleEventIcons(conditions, textures);
  for (int32_t slot = 0; slot < kTitleEventIconSlots; ++slot) {
    // Every slot is set up, the unused ones with an empty name and hidden, so Draw and Release can
    // treat all four alike.
    icons_[slot].SetupBasic(layer, kTitleIconPlaceholders[slot], slot < count ? textures[slot] : "");
    icons_[slot].SetVisible(slot < count);
  }
}

void TitleEventIcons::Draw() {
  for (CULTexture &icon : icons_) {
    // Each icon is reset before it is drawn, on every call.
    icon.Reset();
    icon.Draw();
  }
}

void TitleEventIcons::Release() {
  for (CULTexture &icon : icons_) icon.Release();
}
