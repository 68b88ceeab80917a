// The player's course results: laid out after the definitions at each
// reset, filled from the load answer, and the best clear per course id.
#include <cstring>

#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-skill.h"
#include "gamedata-strict-property.h"

// Holds one result per course slot and one summary per course id, each with three blocks of which
// block 0 is the working copy. Reset gives the results the ids of the definitions, so it has to
// run once the definition table is complete. ReadResults then reads the answer record by record,
// ApplyCourseResult stores each one and raises the summary, and CommitResult finally copies block
// 0 over the other two blocks. Lookups by course id match only slots that Reset has given an id.
void InitSkillCourseResult(SkillCourseResult *result) {
  std::memset(result, 0, sizeof *result);
  for (SkillResultBlock &block : result->blocks)
    for (SkillTrackResult &track : block.tracks) track = SkillTrackResult{-1, 6, {0, 0, 0, -1}};
}

void CommitResult(SkillCourseResult *result) {
  result->blocks[1] = result->blocks[0];
  result->blocks[2] = result->blocks[0];
}

namespace {

const SkillResultBlock &block_of(const SkillCourseResult *result, int32_t block) {
  // The cast makes negative numbers large, so any block outside 0..2 reads block 2.
  return result->blocks[(uint32_t)block <= 2 ? block : 2];
}

}  // namespace

int32_t GetResultClearMark(const SkillCourseResult *result, int32_t block) {
  return block_of(result, block).ct;
}

int32_t GetResultRate(const SkillCourseResult *result, int32_t block) {
  return block_of(result, block).ar;
}

bool IsResultCleared(const SkillCourseResult *result, int32_t block) {
  return GetResultClearMark(result, block) > 1;
}

// The definition is found through the ids inside the result, not through its slot, so a blank
// result with course id 0 is never available. The music test passes when any difficulty is
// playable. The flag comes from block 2, so a change made in block 0 counts only after
// CommitResult.
bool AreCourseTracksAvailable(const SkillCourseResult *result) {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  const SkillCourseDefinition *course = courses ? courses->FindCourse(result->ssnid, result->crsid) : nullptr;
  if (!course) return false;
  for (const SkillCourseTrack &track : course->tracks)
    if (!GameRules()->any_difficulty_playable(track.musicId)) return false;
  return result->blocks[2].available != 0;
}

void CSkillAnalyzerGameData::Reset() {
  for (auto &season : results_)
    for (SkillCourseResult &result : season) InitSkillCourseResult(&result);
  for (SkillCourseResult &summary : summaries_) InitSkillCourseResult(&summary);
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  for (int32_t s = 0; courses && s < kSkillSeasons; ++s) {
    for (int32_t j = 0; j < kSkillSlots; ++j) {
      int32_t id = courses->GetCourse(s, j)->courseId;
      // The id is used as an index into summaries_ below, so empty slots and ids past the end must
      // be skipped here.
      if (id <= 0 || id >= kSkillCourseIds) continue;
      SkillCourseResult &result = results_[s][j];
      result.crsid = id;
      result.ssnid = s;
      result.blocks[0].available = 1;
      CommitResult(&result);
      summaries_[id].crsid = id;
      // Seasons are walked upwards, so a course id found in several seasons leaves the latest one
      // in its summary.
      summaries_[id].ssnid = s;
    }
  }
  for (auto &season : results_) {
    for (SkillCourseResult &result : season) {
      result.blocks[0].available = 0;
      CommitResult(&result);
    }
  }
}

namespace {

// Course id 0 marks an empty slot, so a record of id 0 has no slot either.
bool read_result(property_node course, SkillCourseResult *record) {
  using namespace PropertyUtility;
  InitSkillCourseResult(record);
  SkillResultBlock &block = record->blocks[0];
  try {
    int16_t rate = 0;
    ReadInt16AsInt32(course, "ssnid", &record->ssnid);
    ReadInt16AsInt32(course, "crsid", &record->crsid);
    ReadInt32(course, "sc", &block.sc);
    ReadInt16AsInt32(course, "ct", &block.ct);
    ReadInt16AsInt32(course, "gr", &block.gr);
    ReadInt16(course, "ar", &rate);
    // The rate travels as a signed 16-bit value but is meant as unsigned here: -25536 on the wire
    // becomes 40000 instead of a negative rate.
    block.ar = (uint16_t)rate;
    ReadInt16AsInt32(course, "cnt", &block.cnt);
  } catch (const PropertyUtility::PropertyException &) {
    return false;
  }
  return true;
}

// Mark and rate are raised independently, so the best pair may come from different records: mark 3
// with rate 12000 followed by mark 2 with rate 14000 leaves 3 and 14000. Marks outside 0..4 and
// rates above 20000 never enter the summary, and only a clear can move its season forward.
void raise_summary(SkillCourseResult *summary, const SkillResultBlock &block, int32_t season) {
  SkillResultBlock &best = summary->blocks[0];
  if (block.ct > 1 && summary->ssnid < season) summary->ssnid = season;
  if (block.ct >= 0 && block.ct <= 4 && block.ct > best.ct) best.ct = block.ct;
  if (block.ar <= 20000 && block.ar > best.ar) best.ar = block.ar;
}

}  // namespace

bool CSkillAnalyzerGameData::ReadResults(property_node answer) {
  property_node list = FindPropertyNode(answer, "skill");
  if (!list) return true;
  bool complete = true;
  for (property_node node = FindPropertyNode(list, "course"); node; node = NextSameNameNode(node)) {
    SkillCourseResult record;
    if (!read_result(node, &record)) {
      // A broken record stops the reading, but the records applied before it are kept and still
      // committed below; only the return value tells the caller.
      complete = false;
      break;
    }
    ApplyCourseResult(record);
  }
  // ApplyCourseResult replaces the whole record and updates block 0 alone, so readers of blocks 1
  // and 2 see the loaded values only after this pass.
  for (auto &season : results_)
    for (SkillCourseResult &result : season)
      if (result.crsid != 0) CommitResult(&result);
  for (SkillCourseResult &summary : summaries_) CommitResult(&summary);
  return complete;
}

void CSkillAnalyzerGameData::ApplyCourseResult(const SkillCourseResult &record) {
  if (record.crsid <= 0 || record.crsid >= kSkillCourseIds) return;
  if ((uint32_t)record.ssnid >= kSkillSeasons) return;
  SkillCourseResult *stored = GetCourseResult(record.ssnid, record.crsid);
  // Only courses with a slot from Reset are kept; a result for a course that is not in the
  // definition table is dropped without an error.
  if (!stored) return;
  bool available = AreCourseTracksAvailable(stored) || AreCourseTracksAvailable(&record);
  *stored = record;
  stored->blocks[0].available = available ? 1 : 0;
  raise_summary(&summaries_[record.crsid], stored->blocks[0], record.ssnid);
}

SkillCourseResult *CSkillAnalyzerGameData::GetCourseResult(int32_t season, int32_t course_id) {
  if ((uint32_t)season >= kSkillSeasons || course_id == 0) return nullptr;
  for (SkillCourseResult &result : results_[season])
    if (result.crsid == course_id) return &result;
  return nullptr;
}

// True means that the course has a slot, not that it was played, since Reset gives every defined
// course its id.
bool CSkillAnalyzerGameData::HasCourseResult(int32_t season, int32_t course_id) {
  return GetCourseResult(season, course_id) != nullptr;
}

SkillCourseResult *CSkillAnalyzerGameData::GetResult(int32_t season, int32_t slot) {
  if ((uint32_t)season >= kSkillSeasons || (uint32_t)slot >= kSkillSlots) return nullptr;
  return &results_[season][slot];
}

SkillCourseResult *CSkillAnalyzerGameData::GetCourseSummary(int32_t course_id) {
  return (uint32_t)course_id < kSkillCourseIds ? &summaries_[course_id] : nullptr;
}
