// The printed cards' links to the card printer, installed with the other
// floor links before the devices start.
#ifndef APP_MAIN_PRINTED_CARD_LINKS_H
#define APP_MAIN_PRINTED_CARD_LINKS_H

void InstallPrintedCardLinks();

#endif
