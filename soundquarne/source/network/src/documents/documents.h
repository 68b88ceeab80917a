// The request document builders and answer readers of the kinds. A
// builder writes below the request's "bizContent" node from its kind's
// request data; a reader takes the answer's "/data" node (null when the
// answer has none). Both run on the transport's worker thread.
#ifndef NETWORK_DOCUMENTS_DOCUMENTS_H
#define NETWORK_DOCUMENTS_DOCUMENTS_H

#include "kzm-property.h"

namespace OvmServ {

// Loads and shop-wide data.
bool BuildSample(property_node body);
bool BuildNew(property_node body);
bool BuildLoad(property_node body);
bool BuildLoadMusic(property_node body);
bool BuildCommon(property_node body);
bool BuildShop(property_node body);
bool BuildVersionOnly(property_node body);
bool BuildLoadAutomation(property_node body);
void ReadSample(property_node data);
void ReadLoad(property_node data);
void ReadLoadMusic(property_node data);
void ReadCommon(property_node data);
void ReadShop(property_node data);
void ReadHiscore(property_node data);
void ReadLounge(property_node data);
void ReadLoadRival(property_node data);
void ReadLoadAutomation(property_node data);

// Saves.
bool BuildSave(property_node body);
bool BuildSaveMusic(property_node body);
bool BuildSaveEvent(property_node body);
bool BuildSavePolicyBreak(property_node body);
bool BuildSaveFloorInfection(property_node body);
bool BuildSaveCourse(property_node body);
bool BuildSaveCampaign(property_node body);
bool BuildSaveAutomation(property_node body);
void ReadSaveEvent(property_node data);
void ReadSavePolicyBreak(property_node data);
void ReadSaveFloorInfection(property_node data);
void ReadSaveCampaign(property_node data);
void ReadSaveAutomation(property_node data);

// Play, matching, purchase and print.
bool BuildException(property_node body);
bool BuildBuy(property_node body);
bool BuildEntryStart(property_node body);
bool BuildEntryEnd(property_node body);
bool BuildFrozen(property_node body);
bool BuildPlayEnd(property_node body);
bool BuildSerialCode(property_node body);
bool BuildPrint(property_node body);
bool BuildPrintHistory(property_node body);
void ReadBuy(property_node data);
void ReadEntryStart(property_node data);
void ReadFrozen(property_node data);
void ReadPlayStart(property_node data);
void ReadSerialCode(property_node data);
void ReadPrint(property_node data);
void ReadPrintHistory(property_node data);

}  // namespace OvmServ

#endif
