/* The XML reader for a document held whole in memory in its common shape:
 * one walk over the bytes that builds the nodes as it meets them, with no
 * pieces and no events in between. It takes ASCII names, the five named
 * references, character references to ASCII bytes but zero and white
 * space, and no comment, processing instruction, CDATA section or DOCTYPE;
 * on anything else, on every error and in a heap that holds free space,
 * it leaves the document and the context as it found them and the read to
 * the grammar, which then gives what it always gives. */
#ifndef KZM_PRIVATE_PROPERTY_READ_XML_DIRECT_H
#define KZM_PRIVATE_PROPERTY_READ_XML_DIRECT_H

#include "property/property-xml-parser.h"
#include "property/property.h"

/* True with the unlinked subtree in *root and lex->consumed and
 * lex->encoding set as the grammar sets them; false when it left the read. */
bool property_read_xml_direct(property_error_context *ctx, property prop, xml_lex *lex,
                              property_node *root);

#endif
