// The system's object, its results and the view of the generated music.
#include "gamedata-manager.h"
#include "kzm-log.h"
#include "system/system-impl.h"
#include "tlsound-ctrl.h"

namespace VavodovevoZizeruzu {

namespace {

// The list is static so that the getters can return a reference that stays valid when there is no
// result.
const std::vector<SourcePart> &NoParts() {
  static const std::vector<SourcePart> kNone;
  return kNone;
}

}  // namespace

CVavodovevoZizeruzuSystem *GetVavodovevoZizeruzuSystem() {
  // Built on the first call; later calls return the same object.
  static CVavodovevoZizeruzuSystemImpl system;
  return &system;
}

CVavodovevoZizeruzuSystemImpl::CVavodovevoZizeruzuSystemImpl() {
  // The defaults must be loaded before the loop, which copies them into the slot of a version
  // whose own table fails to load. Slot 0 is skipped and stays empty.
  LoadWaveInfo(&defaults_, kDefaultWaveInfoVersion);
  for (int32_t v = 1; v < kWaveInfoVersionCount; ++v)
    if (!LoadWaveInfo(&tables_[(size_t)v], (uint32_t)v)) tables_[(size_t)v] = defaults_;
}

CVavodovevoZizeruzuSystemImpl::~CVavodovevoZizeruzuSystemImpl() { Clear(); }

bool CheckVersions(const AutomationParams &params, const char *caller) {
  const char *field = nullptr;
  // This range check is what lets VersionTable index its array directly. Version 0 passes and
  // selects the empty table, so a plan with it finds no musics.
  if (params.dbVer < 0 || params.dbVer >= kWaveInfoVersionCount) field = "dbVer";
  else if (params.gene.ver != 1) field = "gene.ver";
  else if (params.qeldj.ver != 1) field = "qeldj.ver";
  if (!field) return true;
  // The first letter of the field name selects the number to log, so a further field would need a
  // different first letter.
  log_warning("APU", "%s: no %s %d", caller, field,
              field[0] == 'd' ? params.dbVer : field[0] == 'g' ? params.gene.ver : params.qeldj.ver);
  return false;
}

// Does no range check of its own; the version has to pass CheckVersions first, as Plan does.
const WaveInfoTable &CVavodovevoZizeruzuSystemImpl::VersionTable(int32_t version) const {
  return tables_[(size_t)version];
}

void CVavodovevoZizeruzuSystemImpl::SetParams(const AutomationParams &params) {
  // The wait comes before the write, so the parameters are not replaced ahead of it. Results
  // already planned stay as they are, because they refer to generated_.
  WaitForBuild();
  current_ = params;
}

const CVavodovevoZizeruzuSystem::CGeneratedMusic *CVavodovevoZizeruzuSystemImpl::GetGeneratedMusic()
    const {
  // The view's system pointer doubles as the flag for a finished plan: Plan sets it and
  // ClearResults takes it away.
  return view_.system ? &view_ : nullptr;
}

void CVavodovevoZizeruzuSystemImpl::Clear() {
  WaitForBuild();
  ClearResults();
}

// Leaves current_ and the wave tables alone, which lets Plan clear the results and then work from
// the parameters set before.
void CVavodovevoZizeruzuSystemImpl::ClearResults() {
  generated_ = AutomationParams();
  found_.clear();
  generator_.reset();
  track_.reset();
  writer_.reset();
  waveMount_.reset();
  chartMount_.reset();
  view_.system = nullptr;
}

int CVavodovevoZizeruzuSystemImpl::GetPartValue(int32_t musicId) const {
  // Looks only in the default version's table, whatever version the parameters name; an id it
  // lacks gives 0.
  auto found = defaults_.find(musicId);
  return found == defaults_.end() ? 0 : found->second.availabilityClass;
}

const char *CVavodovevoZizeruzuSystemImpl::CPartialGameMusicDataImpl::GetWavePath() const {
  return system && system->waveMount_ ? system->waveMount_->GetPath().c_str() : nullptr;
}

const char *CVavodovevoZizeruzuSystemImpl::CPartialGameMusicDataImpl::GetChartPath() const {
  return system && system->chartMount_ ? system->chartMount_->GetPath().c_str() : nullptr;
}

const std::vector<SourcePart> &CVavodovevoZizeruzuSystemImpl::CPartialGameMusicDataImpl::GetSourceParts()
    const {
  // These are the musics that were asked for, while GetFoundParts returns those that had wave
  // information and went into the plan.
  return system ? system->generated_.musics : NoParts();
}

const std::vector<SourcePart> &CVavodovevoZizeruzuSystemImpl::CPartialGameMusicDataImpl::GetFoundParts()
    const {
  return system ? system->found_ : NoParts();
}

uint32_t CVavodovevoZizeruzuSystemImpl::CPartialGameMusicDataImpl::GetGeneratedId() const {
  return system && system->generator_ ? system->generator_->GetMusicId() : 0;
}

int CVavodovevoZizeruzuSystemImpl::CPartialGameMusicDataImpl::GetLevel() const {
  return system ? GetHighestLevelNumber(system->generated_.musics) : 0;
}

const AutomationParams &CVavodovevoZizeruzuSystemImpl::CPartialGameMusicDataImpl::GetParams() const {
  // Static for the same reason as the empty part list: the caller receives a reference.
  static const AutomationParams kDefaults;
  return system ? system->generated_ : kDefaults;
}

void CVavodovevoZizeruzuSystemImpl::CPartialGameMusicDataImpl::DrawDebugInfo(double songTimeMs) const {
  if (system && system->generator_) DrawAutomationDebugInfo(*system->generator_, songTimeMs);
}

std::shared_ptr<TLSoundLib2017::CVoice>
CVavodovevoZizeruzuSystemImpl::CPartialGameMusicDataImpl::CreateSound() const {
  // A plan alone gives no sound; a voice needs the rendered track as well.
  if (!system || !system->track_) return nullptr;
  return TLSoundLib2017::CtrlSound::Get().GetSoundManager().CreateVoice(system->track_);
}

}  // namespace VavodovevoZizeruzu
