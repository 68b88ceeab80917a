// Writes the demo game data from a description: common answers for the
// request stand-in, and stored record files as the nvram store keeps them
// (some cut short or foreign on purpose). The output depends only on the
// description.
#ifndef KZM_GAMEDATA_DEMO_H
#define KZM_GAMEDATA_DEMO_H

#include <string>

// Files written into out_dir: "common.xml" (the shop name as given),
// "common-gbk40.xml" (the shop name whose code page 936 form is 40 bytes),
// "rb_<name>.xml" per record, "damaged/rb_<name>.xml" per damaged record,
// "others/" (the game's data files, as below), "music_db_1536.xml" (every
// music id, for benchmarks), "music_record.xml" and "play_start.xml" (the
// two answers), "player_load.xml", "player_load_none.xml" and
// "player_load_name.xml" (the player-load answer with results 0, 1 and 2)
// "player_load_story.xml" (a load answer with crews and story records, see
// story-demo.h), "player_save.xml" (the save request the round trip expects),
// "automation_tracks.xml" and "automation_records.xml" (the generated-music
// answers), "rivals.xml" (a rival answer of four rivals) and "hiscore.xml"
// (a high-score answer with rows outside the charts), "buy.xml" (a
// purchase answer, see cards-demo.h), "skill_courses.xml",
// "skill_results.xml", "floor_infection.xml", "creator_items.xml",
// "serial_code.xml" and "serial_code_no_block.xml" (see skill-demo.h),
// "stage_report.xml" and "play_end_report.xml" (see report-demo.h),
// "goods_common.xml", "policy_break.xml" and "policy_break_save.xml" (see
// notices-demo.h), "music/" (the demo
// jackets, see jacket-demo.h). The common answers carry the day's music
// overrides, the extend entries and the festival. The printed cards'
// "rc_history.xml" (the cabinet's history file), "print_history.xml" and
// "print.xml" (the two answers) are described in print-demo.h.
// Distribution dates lie in 2010..2019, the range the loader keeps.
// 0 on success, else -1 with *error set.
int gamedata_demo_write(const std::string &description, const std::string &out_dir,
                        std::string *error);

// Only the files the game reads from its data tree into dir (the game's
// "/data/others"): "music_db.xml", "appeal_card.xml", "akaname_parts.xml", "taboo" (the forbidden words),
// "genesis_card.xml" (the printed-card catalogue, see cards-demo.h),
// "game_db/present_db.xml" (see notices-demo.h), "story/story_scripts.xml" (see
// story-scripts-demo.h). 0 on success, else -1 with *error set.
int gamedata_demo_write_data_others(const std::string &dir, std::string *error);

#endif
