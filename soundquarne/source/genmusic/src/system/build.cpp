// Building: the planned track's wave and chart, mounted as memory files.
#include "kzm-log.h"
#include "system/system-impl.h"

namespace VavodovevoZizeruzu {

void PlaceCommonFills(const LoadedSourcePart &common, std::mt19937 *random,
                      std::vector<SectionEntry> *sections) {
  // The pointers lead into common.definition, which must stay unchanged while the sections are
  // filled.
  std::vector<const PhraseDefinition *> candidates;
  for (const auto &[name, phrase] : common.definition.phrases)
    if (phrase.attributes & AutoDj::kPhraseFillCandidate) candidates.push_back(&phrase);
  // Needed before the draw: DrawCandidate returns 0 for a count of 0, which would index an empty
  // list.
  if (candidates.empty()) return;
  for (SectionEntry &entry : *sections) {
    if (entry.kind != 1) continue;
    const PhraseDefinition &fill = *candidates[DrawCandidate(random, (uint32_t)candidates.size())];
    // This name is also the key of the common material in the chart texts, so name, wave and start
    // have to change together.
    entry.musicName = kCommonChordsName;
    entry.wave = fill.wave;
    entry.sourceStart = fill.start;
  }
}

uint32_t DrawCandidate(std::mt19937 *random, uint32_t k) {
  if (k <= 1) return 0;
  constexpr uint32_t kMax = 4294967295u;
  // Draws again when the value falls in the incomplete last block of k, which would favour low
  // results. For k = 3 only 4294967295 is rejected, leaving 1431655765 values for each result; for
  // k = 4 the range divides evenly and nothing is rejected.
  uint32_t r = (uint32_t)(*random)();
  while (r / k >= kMax / k && kMax % k != k - 1) r = (uint32_t)(*random)();
  return r % k;
}

// Both maps come by value, so the common entries added here stay out of the caller's maps.
std::shared_ptr<QelDj::IQelDj> WriteGeneratedChart(int32_t version,
                                                   std::map<std::string, SourcePart> names,
                                                   std::map<std::string, LoadedSourcePart> loaded,
                                                   const AutoDj::TrackGenerator &generator,
                                                   const WaveInfoTable &defaults) {
  log_misc("APU", "Generating Qel...");
  std::vector<SectionEntry> sections = generator.GetSectionList();
  std::vector<TrackStateEntry> states = generator.GetTrackList();
  int32_t grade = 0;
  // The common material is loaded at the highest grade among the parts, or 0 without parts.
  for (const auto &[name, part] : names) grade = std::max(grade, part.grade);
  LoadedSourcePart &common = loaded[kCommonChordsName] =
      LoadSourcePart(GetWaveInfo(defaults, kCommonChordsMusicId), grade, true);
  names[kCommonChordsName] = SourcePart{-1, grade};
  // Seeded from the plan's id, so building the same plan again draws the same fills.
  std::mt19937 random(generator.GetMusicId());
  PlaceCommonFills(common, &random, &sections);
  std::map<std::string, std::vector<std::string>> texts;
  for (const auto &[name, part] : loaded) texts[name] = part.chartTexts;
  std::shared_ptr<QelDj::IQelDj> writer = QelDj::CreateQelDj((uint32_t)version);
  if (!writer) return nullptr;
  // Moves names away, so every entry must have been added before this call.
  writer->SetSource(generator.GetMusicId(), std::move(names));
  writer->WriteChartText(texts, sections, states, kGeneratedTempo, 1);
  return writer;
}

bool CVavodovevoZizeruzuSystemImpl::Build(bool force) {
  // Without force, a track already held counts as success and nothing is rendered again.
  if (!generator_ || (!force && track_)) return track_ != nullptr;
  if (!CheckVersions(generated_, "Build")) return false;
  std::map<std::string, LoadedSourcePart> loaded;
  std::map<std::string, SourcePart> names;
  const WaveInfoTable &table = VersionTable(generated_.dbVer);
  for (const SourcePart &part : generated_.musics) {
    WaveInfo info = GetWaveInfo(table, part.musicId);
    // A music the version's table does not know is left out, and the build goes on with the
    // others.
    if (info.musicId == -1) continue;
    LoadedSourcePart source = LoadSourcePart(info, part.grade, true);
    // Copied before the move below, which may leave the name in source empty. Two parts with the
    // same name share one entry, and the later one wins.
    std::string name = source.definition.name;
    loaded[name] = std::move(source);
    names[name] = part;
  }
  track_.reset();
  // Passes a copy of loaded because the chart needs it next. The wave samples are held by shared
  // pointers and are not duplicated.
  track_ = RenderGeneratedWave(loaded, *generator_, defaults_);
  writer_.reset();
  writer_ = WriteGeneratedChart(generated_.qeldj.ver, names, loaded, *generator_, defaults_);
  if (!writer_) return false;
  // From here on the held parameters carry the chart writer's log instead of the text they came
  // with.
  generated_.qeldj.params = writer_->GetLog();
  // The old mount is released first, because the new one uses the same path.
  waveMount_.reset();
  if (track_) waveMount_ = KzmX::KzmMemFileMounter::Create(track_->image, track_->imageSize, kGeneratedWavePath);
  chartMount_.reset();
  std::string chart = writer_->GetChartText();
  chartMount_ = KzmX::KzmMemFileMounter::Create(chart.data(), chart.size(), kGeneratedChartPath);
  // The track alone decides the result; the chart is mounted even when no wave was rendered.
  return track_ != nullptr;
}

}  // namespace VavodovevoZizeruzu
