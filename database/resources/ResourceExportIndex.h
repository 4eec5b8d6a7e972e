// The index file of a resource export, "AllResources.xml": one line per resource with its
// attributes, read back by ReadResourceExportIndex. Also the type folder names that both
// the export and the import build.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/time/VTime.h"

namespace q7 {

struct ResourceIndexEntry {
  vkit::uLONG fType = 0;
  vkit::sLONG fID = 0;
  vkit::VString fName;        // null when the line has no name
  bool fLittleEndian = false;
  vkit::uLONG fStamp = 0;
  vkit::sLONG fOptions = 0;
  vkit::VString fAttributes;  // null when absent
  vkit::VTime fTime;          // null when absent
};

// "List_0x7473694c" for a type of letters, digits, '!' and '#'; the hexadecimal form
// (the type's bytes reversed) alone otherwise.
std::string ResourceTypeFolderName(vkit::uLONG type);
// The type a folder name (or "type" attribute) names; false when it names none.
bool ParseResourceTypeFolderName(std::string_view name, vkit::uLONG& outType);

// The first line and the start tag, one resource line, and the end line (CR LF ends).
std::string ResourceIndexHeader();
std::string ResourceIndexLine(const ResourceIndexEntry& entry);
std::string ResourceIndexFooter();

// Parses an index; calls onResource for each well-formed "ressource" element (elements
// whose type or ID cannot be read are skipped and counted in *outSkipped, may be null).
vkit::VError ReadResourceExportIndex(std::string_view bytes, const std::function<void(const ResourceIndexEntry&)>& onResource,
                                     vkit::sLONG* outSkipped = nullptr);

}  // namespace q7
