// The game data object table: one object per class, 33 slots. The main
// flow creates every object at start, resets the player-side ones between
// players and destroys them all at shutdown; everything else reaches an
// object through its slot's accessor, which only reads the table.
#ifndef GAMEDATA_MANAGER_H
#define GAMEDATA_MANAGER_H

#include <cstdint>

#include "gamedata-akaname.h"
#include "gamedata-appeal-card.h"
#include "gamedata-automation.h"
#include "gamedata-base.h"
#include "gamedata-battle.h"
#include "gamedata-blaster.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-catalog.h"
#include "gamedata-common.h"
#include "gamedata-festival.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-generator-type.h"
#include "gamedata-lirven-link.h"
#include "gamedata-lists.h"
#include "gamedata-player.h"
#include "gamedata-player-items.h"
#include "gamedata-player-params.h"
#include "gamedata-partner-player.h"
#include "gamedata-rivals.h"
#include "gamedata-serial-code.h"
#include "gamedata-skill.h"
#include "gamedata-records.h"
#include "gamedata-stage-result.h"
#include "gamedata-story.h"
#include "gamedata-wormhole.h"

constexpr int32_t kGameDataSlotCount = 33;

// Constructs all objects (slot 3 after slot 24, slot 4 before slot 2), then
// initialises them in slot order. A failed allocation or constructor
// throws; the objects already built stay in the table.
void CreateAllGameData();
// Resets the 20 player-side objects; the shop-wide ones keep their contents.
void ResetPlayerGameData();
// Finalises and deletes every object of a non-null slot, in slot order.
void DestroyAllGameData();

// The object of a slot, null outside 0..32 or before creation.
CBaseGameData *GetGameDataSlot(int32_t slot);

CCabinetSettingGameData *GetCabinetSettingGameData();
CMusicInfoGameData *GetMusicInfoGameData();
CAppealCardInfoGameData *GetAppealCardInfoGameData();
CCommonGameData *GetCommonGameData();
CMusicRecordGameData *GetMusicRecordGameData();
CStageResultGameData *GetStageResultGameData();
CPlayerItemGameData *GetPlayerItemGameData();
CMusicHiscoreGameData *GetMusicHiscoreGameData();
CHitChartGameData *GetHitChartGameData();
CExtendGameData *GetExtendGameData();
CSkillAnalyzerCourseData *GetSkillAnalyzerCourseData();
CSkillAnalyzerGameData *GetSkillAnalyzerGameData();
CCatalogInfoGameData *GetCatalogInfoGameData();
CFloorInfectionGameData *GetFloorInfectionGameData();
CCreatorItemGameData *GetCreatorItemGameData();
CPolicyBreakGameData *GetPolicyBreakGameData();
CSerialCodeGameData *GetSerialCodeGameData();
CRealGeneratorGameData *GetRealGeneratorGameData();
CStoryGameData *GetStoryGameData();
CGeneratorTypeInfoData *GetGeneratorTypeInfoData();
CWHoleDataMan *GetWHoleDataMan();
CBattleMemberGameData *GetBattleMemberGameData();
CPlayerParamGameData *GetPlayerParamGameData();
CRivalGameData *GetRivalGameData();
CLirvenLinkGameData *GetLirvenLinkGameData();
CPlayerInfoGameData *GetPlayerInfoGameData();
CPlayerSettingGameData *GetPlayerSettingGameData();
CAkaNameGameData *GetAkaNameGameData();
CBlasterInfoGameData *GetBlasterInfoGameData();
CQrnFesInfoGameData *GetQrnFesInfoGameData();
CAutomationTrackGameData *GetAutomationTrackGameData();
CAutomationRecordGameData *GetAutomationRecordGameData();
CPlayerMirtInfo *GetPlayerMirtInfo();

// Other names of three slots' objects.
CMusicInfoGameData *GetMusicInfo();
CPlayerItemGameData *GetPlayerItemData();
CAkaNameGameData *GetAkaNameData();
CPlayerMirtInfo *GetMirtInfo();

// The software region from the environment value "/env/profile/soft_id_code":
// its fifth character J 0, K 1, A 2, Y 3, C 4; -1 when the value is shorter
// or names no region. The cabinet settings' defaults follow it.
int32_t ReadSoftRegionFromEnvironment();

#endif
