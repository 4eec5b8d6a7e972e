// The SAX writer of one open document: writes XML markup at the document's position, in
// the document's encoding (characters it cannot carry as character references), with CRLF
// line ends and three-space indentation when the indentation option is on, keeping the
// open elements and whether the last start tag still waits for its ">" or "/>".
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/files/VFileDesc.h"
#include "platform/bedrock/text/CharSet.h"
#include "platform/bedrock/text/VString.h"
#include "xml/state/VXMLSettings.h"

namespace q7 {

class XMLQ7SaxWriter {
 public:
  explicit XMLQ7SaxWriter(const VXMLSettings& settings);

  // False when the encoding cannot be written.
  bool IsSetUp() const { return fSetUp; }
  // False once a write failed; it stays so.
  bool IsValid() const { return fValid; }
  const VXMLSettings& GetSettings() const { return fSettings; }
  // The options commands change them after creation (the encoding is that of the declaration).
  VXMLSettings& GetSettingsForChange() { return fSettings; }

  // The file the writes go to for the time of one command (null: none).
  void SetFile(vkit::VFileDesc* file) { fFile = file; }

  // The byte order mark of the encoding, the declaration and a line end.
  void WritePrologue();
  // Text, escaped (the five predefined entities) or not.
  void Write(const vkit::VString& text, bool escaped = false);
  void WriteEOL();
  void WriteIndent();
  // Ends an open start tag with ">" (and a line end when asked).
  void CloseTag(bool withLineEnd);
  // 0, -9916 without an open element, -36 once a write failed.
  vkit::sWORD CloseElement();
  void OpenElement(const vkit::VString& name);
  void AddAttribute(const vkit::VString& name, const vkit::VString& value);
  // Ends the attribute list (the start tag stays open) and goes one level deeper.
  void EndAttributes();
  bool HasOpenElements() const { return !fNames.empty(); }

  void AddComment(const vkit::VString& text);
  void AddCData(const vkit::VString& text);
  void AddDocType(const vkit::VString& text);
  void AddProcessingInstruction(const vkit::VString& text);

 private:
  void _WriteBytes(const std::string& bytes);
  std::string _Encode(std::u16string_view text) const;

  VXMLSettings fSettings;
  vkit::sLONG fDepth = 0;
  bool fStartTagOpen = false;
  bool fAtLineStart = false;
  bool fValid = true;
  bool fSetUp = true;
  vkit::CharSet fCharSet;
  std::vector<vkit::VString> fNames;
  vkit::VFileDesc* fFile = nullptr;
};

}  // namespace q7
