// The record of paths and lines of a JSON text: an object whose members are the JSON
// pointers of the text's values ("" the whole value, "/a/0") and whose values are the
// lines (from 1) where those values begin. Stored by the importer, when asked
// (kJSONImporterWithPathsAndLines), under VJSONImporter::sNameOfThePropertyWithPathsAndLines.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace vkit {

class VJSONObject;

// A new object (one reference); the text is one the importer accepted.
VJSONObject* CreateJSONPathsAndLines(const VString& text);

}  // namespace vkit
