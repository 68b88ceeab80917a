// The common answer's course definitions. Each "info" is read whole with
// the strict readers, so a definition with a missing field never reaches
// the table half-filled.
#include "app-property-strings.h"
#include "gamedata-property-file.h"
#include "gamedata-skill.h"
#include "gamedata-strict-property.h"

namespace {

int32_t level_class_of(const SkillCourseDefinition &course) {
  bool ranked = course.courseType == 0 || course.courseType == 1;
  return ranked && course.skillLevel >= 1 && course.skillLevel <= 12 ? course.skillLevel : 13;
}

// A track number outside 0..2 names no track of the course: the node is
// skipped.
void read_track(property_node node, SkillCourseDefinition *course) {
  int16_t track_no = 0;
  PropertyUtility::ReadInt16(node, "track_no", &track_no);
  SkillCourseTrack track{};
  PropertyUtility::ReadInt32(node, "music_id", &track.musicId);
  PropertyUtility::ReadInt8AsInt32(node, "music_type", &track.musicType);
  if ((uint16_t)track_no < kSkillTracks) course->tracks[track_no] = track;
}

// Every definition starts empty, so tracks an "info" leaves out stay
// {-1, 6} and the definition is dropped as unusable.
void read_definition(property_node info, SkillCourseDefinition *course) {
  using namespace PropertyUtility;
  InitSkillCourseDefinition(course);
  ReadInt32(info, "season_id", &course->seasonId);
  ReadPropertyString(info, "season_name", course->seasonName, sizeof course->seasonName);
  ReadBool(info, "season_new_flg", &course->seasonNewFlag);
  ReadInt16AsInt32(info, "course_id", &course->courseId);
  ReadPropertyString(info, "course_name", course->courseName, sizeof course->courseName);
  ReadInt16AsInt32(info, "course_type", &course->courseType);
  ReadInt16AsInt32(info, "skill_level", &course->skillLevel);
  ReadInt16AsInt32(info, "skill_name_id", &course->skillNameId);
  ReadBool(info, "matching_assist", &course->matchingAssist);
  ReadInt32AsInt16(info, "clear_rate", &course->clearRate);
  ReadUInt32AsInt32(info, "avg_score", &course->avgScore);
  for (property_node track = FindPropertyNode(info, "track"); track; track = NextSameNameNode(track))
    read_track(track, course);
  course->levelClass = level_class_of(*course);
}

}  // namespace

bool CSkillAnalyzerCourseData::ReadCourses(property_node answer) {
  property_node list = FindPropertyNode(answer, "skill_course");
  if (!list) return true;
  for (property_node info = FindPropertyNode(list, "info"); info; info = NextSameNameNode(info)) {
    SkillCourseDefinition course;
    try {
      read_definition(info, &course);
    } catch (const PropertyUtility::PropertyException &) {
      return false;
    }
    AddCourse(course);
  }
  return true;
}
