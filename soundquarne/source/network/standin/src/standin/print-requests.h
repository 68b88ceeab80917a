// The printed cards' requests of the stand-in: the body a print request
// carries, kept as sent.
#ifndef NETWORK_STANDIN_PRINT_REQUESTS_H
#define NETWORK_STANDIN_PRINT_REQUESTS_H

// Builds the print request's body from the printed cards and keeps it;
// false when it cannot be built (nothing is then queued).
bool KeepPrintRequest();

#endif
