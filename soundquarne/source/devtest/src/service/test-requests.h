// The developer service test's requests that first write test values into
// the game data or fill a request's input: the save sends a made-up profile
// and play settings, the print row queues the test card once every card
// already held is printed, the shop report and the play end carry this
// cabinet's own ids. Nothing written here is restored.
#ifndef DEVTEST_SERVICE_TEST_REQUESTS_H
#define DEVTEST_SERVICE_TEST_REQUESTS_H

#include "gamedata-report-records.h"
#include "ovm-serv-records.h"

// The profile (entered, so that a save is built) and the play settings
// filled with the test values, then the save started.
bool StartServiceTestSave();
// Every held printed card marked printed, each change reported, then the
// test card queued; false when no slot took it.
bool StartServiceTestPrint();
// The state text ":)" beside the cabinet's ROM id.
PcbStateReport ServiceTestShopReport();
// Small test values, the configuration number in the free text.
PlayEndRecord ServiceTestPlayEnd();

#endif
