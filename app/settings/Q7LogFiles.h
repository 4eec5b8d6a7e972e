// Small file services shared by several subsystems: the names and places of the data
// tools' XML logs and of the data-conversion log (with a local time stamp in the name) and
// the lookup of the latest one; the pairing of a server's folder kinds with the client's
// cache kinds and the local folder of a remote client; the default database settings
// file; value bags written to and read from XML files.
#pragma once

#include "app/settings/IQ7ShellDatabase.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

enum EQ7LogKind : vkit::sLONG {
  kQ7Log_Verify = 1,
  kQ7Log_Compact = 2,
  kQ7Log_Repair = 3,
  kQ7Log_DataConversion = 4,
};

// "_%04d-%02d-%02d %02d-%02d-%02d": year, month, day, hour, minute, second.
extern const char* const LOG_TIMESTAMP_FORMAT;
// The base URI of the product's document type definitions, read from the DTD folder.
extern const vkit::VString kQ7DTDBaseURI;

// The log's name (base name and suffix, then the current local time when asked) and its
// extension (".xml", ".log" for the data conversion).
void GetQ7LogFileName(vkit::sLONG kind, const vkit::VString& baseName, bool withTimeStamp, vkit::VString& outName,
                      vkit::VString& outExtension);
// The file under which a log of that kind is to be written (not created), or null: in a
// folder; in a database's Logs folder (made when missing), named after its structure file
// (else the database's name); in the Logs folder next to a file, named after it.
vkit::VFile* RetainNextQ7LogFileForWrite(const vkit::VFolder& folder, vkit::sLONG kind, const vkit::VString& baseName,
                                         bool withTimeStamp);
vkit::VFile* RetainNextQ7LogFileForWrite(vkit::sLONG kind, IQ7ShellDatabase* database, bool withTimeStamp);
vkit::VFile* RetainNextQ7LogFileForWrite(vkit::sLONG kind, const vkit::VFilePath& file, bool withTimeStamp);
// The existing log of that kind with the latest time stamp in its name, else the one
// without time stamp, else null.
vkit::VFile* RetainLatestReadableQ7LogFile(const vkit::VFolder& folder, vkit::sLONG kind, const vkit::VString& baseName);
vkit::VFile* RetainLatestReadableQ7LogFile(vkit::sLONG kind, IQ7ShellDatabase* database);

// The client's cache kind of a folder kind a server publishes (a cache kind maps to
// itself); -1 for any other kind.
vkit::sLONG GetCacheFolderKind(vkit::sLONG kind);
// The local folder (not created) of a remote client's database: "ClientLocal" beside the
// application when it exists, else in the user's cache folder (kind 45) a folder named
// after the server path, or the database's name and the server address. The server gives
// these names: they become one path component, never a way out of that folder.
vkit::VFolder* CreateClientVFolder(const vkit::VString& databaseName, const vkit::VString& serverPath,
                                   const vkit::VString& serverAddress);
// A server-given text as one safe file name: "/", "\" and control characters become "_",
// and an empty name, "." or ".." becomes "_".
vkit::VString MakeSafePathComponent(const vkit::VString& name);

// "default.Q7Settings" in the application's resources folder (made once), or null.
vkit::VFile* RetainDefaultDBSettingsFile();

// The bag as an XML document (the declaration, the DOCTYPE when docTypeName is given, the
// indented elements) written as the file's whole content; false when there is no file or
// it could not be written (the file then stays as it was).
bool SaveBagToXMLFile(const vkit::VValueBag& bag, const vkit::VString& rootName, const vkit::VString& docTypeName,
                      const vkit::VFile* file);
// The same through an XSL transformation; with an XSL file nothing is written (there is
// no transformer) and the result is false.
bool SaveBagToXSLTransformedFile(const vkit::VValueBag& bag, const vkit::VString& rootName,
                                 const vkit::VString& docTypeName, const vkit::VFile* xslFile, const vkit::VFile* file);
// A new bag (the caller owns it) read from the XML text's root element of that name, the
// product's DTDs taken from the DTD folder; null when the text does not parse (its errors
// stay on the error stack).
vkit::VValueBag* CreateBagFromXML(const vkit::VString& xml, const vkit::VString& rootName, vkit::uLONG options);

}  // namespace q7
