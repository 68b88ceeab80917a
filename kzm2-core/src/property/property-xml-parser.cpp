// XML grammar of property documents for receivers of the event table:
// declaration, misc, document type, one root element with attributes,
// character data and CDATA sections, reported in pieces.
#include "property/property-xml-grammar.h"

extern "C" {

int32_t xml_parse_document(property_error_context *ctx, const xml_events *events, xml_lex *lex,
                           void *user) {
  return xml_grammar::parse_document(ctx, events, lex, user);
}

}  // extern "C"
