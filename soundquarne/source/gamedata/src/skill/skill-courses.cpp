// The course definition table: usability, slot filling and the lookups.
#include <cstring>
#include <utility>

#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-skill.h"

// Keeps the courses of each season packed from slot 0 in ascending course id, with id 0 marking an
// empty slot. AddCourse filters a definition, puts it into the first free slot and sorts the
// season again, relying on the blank entries that Reset lays down. The lookups scan the slots of
// one season, or walk the seasons down from the highest one filled so far.
void InitSkillCourseDefinition(SkillCourseDefinition *course) {
  std::memset(course, 0, sizeof *course);
  for (SkillCourseTrack &track : course->tracks) track = SkillCourseTrack{-1, 6};
}

SkillCourseTrack GetCourseTrack(const SkillCourseDefinition *course, int32_t track) {
  if (!course || (uint32_t)track >= kSkillTracks) return SkillCourseTrack{-1, 6};
  return course->tracks[track];
}

void CSkillAnalyzerCourseData::Reset() {
  highestSeason_ = 0;
  for (auto &season : courses_)
    for (SkillCourseDefinition &course : season) InitSkillCourseDefinition(&course);
}

namespace {

// The blank track {-1, 6} cannot pass, since type 6 is above 4. The unsigned compare turns away
// negative types as well, before the type is used to ask for a level number; a level number of 0
// counts as no chart.
bool is_track_known(const SkillCourseTrack &track) {
  CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics ? musics->FindMusic(track.musicId) : nullptr;
  return music && (uint32_t)track.musicType <= 4 && music->GetLevelNumber(track.musicType) != 0;
}

// Ids of 64 and more have no summary or result record to go with them.
bool is_course_usable(const SkillCourseDefinition &course) {
  if (course.courseId <= 0 || course.courseId >= kSkillCourseIds) return false;
  if ((uint32_t)course.seasonId >= kSkillSeasons || course.skillLevel < 0) return false;
  for (const SkillCourseTrack &track : course.tracks)
    if (!is_track_known(track)) return false;
  return true;
}

bool are_tracks_playable(const SkillCourseDefinition &course) {
  for (const SkillCourseTrack &track : course.tracks)
    if (!GameRules()->chart_playable(track.musicId, track.musicType)) return false;
  return true;
}

void sort_season(SkillCourseDefinition *season, int32_t filled) {
  for (int32_t i = 0; i < filled; ++i)
    for (int32_t j = i + 1; j < filled; ++j)
      if (season[j].courseId < season[i].courseId) std::swap(season[i], season[j]);
}

}  // namespace

void CSkillAnalyzerCourseData::AddCourse(const SkillCourseDefinition &course) {
  if (!is_course_usable(course)) return;
  SkillCourseDefinition *season = courses_[course.seasonId];
  // Slots are filled from the front, so a used last slot means a full season and the course is
  // dropped. The test also guarantees that the search for a free slot below ends inside the array.
  if (season[kSkillSlots - 1].courseId != 0) return;
  if (!are_tracks_playable(course)) return;
  int32_t slot = 0;
  while (season[slot].courseId != 0) ++slot;
  season[slot] = course;
  // With ids 3 and 7 stored, a new 5 lands in slot 2 and the season becomes 3, 5, 7. Entries move,
  // so a slot number or pointer taken earlier may name another course afterwards.
  sort_season(season, slot + 1);
  if (course.seasonId > highestSeason_) highestSeason_ = course.seasonId;
}

SkillCourseDefinition *CSkillAnalyzerCourseData::GetCourse(int32_t season, int32_t slot) {
  if ((uint32_t)season >= kSkillSeasons || (uint32_t)slot >= kSkillSlots) return nullptr;
  return &courses_[season][slot];
}

int32_t CSkillAnalyzerCourseData::FindCourseSlot(int32_t season, int32_t course_id) const {
  // Id 0 would match the first empty slot, so it is refused before the scan.
  if ((uint32_t)season >= kSkillSeasons || course_id == 0) return -1;
  for (int32_t slot = 0; slot < kSkillSlots; ++slot)
    if (courses_[season][slot].courseId == course_id) return slot;
  return -1;
}

SkillCourseDefinition *CSkillAnalyzerCourseData::FindCourse(int32_t season, int32_t course_id) {
  int32_t slot = FindCourseSlot(season, course_id);
  return slot < 0 ? nullptr : &courses_[season][slot];
}

bool CSkillAnalyzerCourseData::HasCourse(int32_t season, int32_t course_id) const {
  return FindCourseSlot(season, course_id) >= 0;
}

// The newest season is tried first, so a course present in several seasons reports the latest. Id
// 0 returns the highest season itself, and an id found nowhere returns -1.
int32_t CSkillAnalyzerCourseData::FindSeasonOfCourse(int32_t course_id) const {
  if (course_id == 0) return highestSeason_;
  for (int32_t season = highestSeason_; season >= 0; --season)
    if (FindCourseSlot(season, course_id) >= 0) return season;
  return -1;
}
