// The audio checker. The path function answers in one shared buffer, so
// asking it and marking the path as taken happen under the lock; the
// decoding and measuring of up to 16 files run outside it.
#include "app-numbers.h"
#include "devtest-migration.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "kzm-log.h"
#include "kzmx-worker-pool.h"
#include "tlsound-pcm.h"
#include "tlsound-voice.h"

namespace TeldaneTest {
namespace {

using MigrationVoices = std::vector<std::shared_ptr<TLSoundLib2017::CVoice>>;

// Voice index's silence; false when the voice or its data is missing.
bool MeasureMigrationVoice(const MigrationVoices &voices, size_t index, LeadingSilence *out) {
  if (index >= voices.size() || !voices[index]) return false;
  std::shared_ptr<TLSoundLib2017::DecodedPCMData> source = voices[index]->GetSource();
  if (!source || !source->samples) return false;
  *out = MeasureLeadingSilence(source->Samples16(), source->dataSize);
  return true;
}

// Compares voice `index` of the container with the first voice of the
// file at path, in one info line.
void CompareMigrationSound(const std::string &path, const MigrationVoices &container, size_t index) {
  LeadingSilence packed, plain;
  if (!MeasureMigrationVoice(container, index, &packed)) return;
  if (!MeasureMigrationVoice(TLSoundLib2017::LoadSoundFileVoices(path.c_str(), 0), 0, &plain)) {
    log_warning(kMigrationLog, "%s has no voice to compare.", path.c_str());
    return;
  }
  log_info(kMigrationLog, "%s: Q7W SILENT %d TOTAL %d T8V SILENT %d TOTAL %d.", path.c_str(), (int)packed.silent,
           (int)packed.total, (int)plain.silent, (int)plain.total);
}

}  // namespace

Quarn5T8vq7wMigrationChecker::Quarn5T8vq7wMigrationChecker()
    : pool_(std::make_unique<KzmX::KzmBackgroundWorkerThreadPool>(kMigrationWorkers)) {}

Quarn5T8vq7wMigrationChecker::~Quarn5T8vq7wMigrationChecker() { pool_.reset(); }

bool Quarn5T8vq7wMigrationChecker::Update(bool, intptr_t) {
  if (!HasItemsLeft()) return false;
  const uint64_t item = TakeItem();
  pool_->Post([this, item] { CheckSound(item); });
  return IsLeaveAsked();
}

bool Quarn5T8vq7wMigrationChecker::IsDone() const { return !HasItemsLeft() && pool_->IsIdle(); }

void Quarn5T8vq7wMigrationChecker::CheckSound(uint64_t item) {
  std::string path;
  bool taken;
  {
    std::lock_guard<std::mutex> guard(lock_);
    const CMusicInfoGameData *musics = GetMusicInfo();
    const MusicInfoData *music = musics ? musics->FindMusic(MigrationItemMusic(item)) : nullptr;
    if (!music) return;
    path = GetSoundFilePath(music, MigrationItemDifficulty(item));
    taken = !taken_.insert(path).second;
  }
  if (taken) return;
  const std::string container_path = MigrationContainerPath(path);
  if (!FileExists(container_path.c_str())) {
    log_warning(kMigrationLog, "%s q7w not found.", path.c_str());
    return;
  }
  const MigrationVoices container = TLSoundLib2017::LoadSoundFileVoices(container_path.c_str(), 0);
  if (container.empty())
    log_warning(kMigrationLog, "%s q7w can't load.", path.c_str());
  else
    CompareMigrationSound(path, container, 0);
  const std::string effect_path = path.substr(0, path.size() < 4 ? 0 : path.size() - 4) + "_fx.t8v";
  if (!FileExists(effect_path.c_str())) return;
  if (container.size() < 2)
    log_warning(kMigrationLog, "%s q7w track count isn't match.", effect_path.c_str());
  else
    CompareMigrationSound(effect_path, container, 1);
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateQuarn5T8vq7wMigrationChecker() { return new TeldaneTest::Quarn5T8vq7wMigrationChecker; }
