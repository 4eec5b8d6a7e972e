#include "xml/dom/DOMParseCore.h"

#include <cstring>
#include <deque>
#include <string>

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VURL.h"
#include "platform/markup/VXercesDomAccess.h"
#include "platform/wirenet/VHTTPClient.h"

namespace q7 {

using vkit::VString;

namespace {

// Entities may expand to at most this many in one document: a bomb fails fast.
constexpr uint32_t kEntityExpansionLimit = 10000;

bool StartsWithNoCase(const VString& text, const char* prefix) {
  VString head = text.GetSubString(1, vkit::VIndex(std::strlen(prefix)));
  head.ToLowerCase();
  return head == VString(prefix);
}

bool IsServedURL(const VString& text) {
  return StartsWithNoCase(text, "http:") || StartsWithNoCase(text, "https:") || StartsWithNoCase(text, "ftp:") ||
         StartsWithNoCase(text, "file:");
}

// The state of one parse: the command, the report, and what the resolver hands the parser
// (kept alive until the parse ends).
struct ParseContext {
  const DOMParseFailure* fOnFailure;
  XMLParseReport* fReport;
  bool fRaised = false;
  VString fExplicit;
  VString fLastResolved;
  std::deque<std::string> fBytes;
  std::deque<std::u16string> fTexts;
};

int OnError(void* context, int severity, uint64_t line, uint64_t column, const char16_t* message, size_t length) {
  auto* c = static_cast<ParseContext*>(context);
  XMLParseReport& r = *c->fReport;
  r.fMessage = VString(message, vkit::VIndex(length));
  r.fLine = vkit::sLONG(line & 0xFFFFFFFF);
  r.fColumn = vkit::sLONG(column & 0xFFFFFFFF);
  r.fSeverity = severity + 1;
  if (severity < 2) return 1;
  if (!c->fRaised) {
    c->fRaised = true;
    if (*c->fOnFailure) (*c->fOnFailure)(r);
  }
  return 0;
}

// The absolute URL of a reference made from a base: a URL stays; another scheme is not
// served (empty); a path is a file URL.
VString GetFullURL(const VString& base, const VString& relative) {
  if (IsServedURL(relative)) return relative;
  if (relative.Find(VString("://")) > 0) return VString();
  vkit::VURL baseURL;
  if (IsServedURL(base))
    baseURL.FromString(base, true);
  else if (!base.IsEmpty())
    baseURL.FromFilePath(vkit::VFilePath(base, vkit::FPS_POSIX));
  if (!baseURL.IsValid()) return VString();
  vkit::VURL full(baseURL, relative, false);
  return full.IsValid() ? full.GetAbsoluteURL(true) : VString();
}

// The resource for the URL: a local file, the body of an HTTP GET answered 200, or else
// the URL text itself, which the parser then reports as not well-formed.
int InputFor(ParseContext& c, const VString& url, vkit::VXercesResource* out) {
  if (StartsWithNoCase(url, "file:")) {
    vkit::VURL parsed(url, true);
    vkit::VFilePath path;
    if (parsed.GetFilePath(path)) {
      c.fTexts.push_back(path.GetPosixPath().Std());
      out->fFilePath = c.fTexts.back().c_str();
      return 1;
    }
  } else if (StartsWithNoCase(url, "http:")) {
    vkit::VHTTPClient client(url);
    if (client.Get() == vkit::VE_OK && client.GetStatusCode() == 200) {
      c.fBytes.emplace_back(client.GetBody().begin(), client.GetBody().end());
      out->fBytes = c.fBytes.back().data();
      out->fSize = c.fBytes.back().size();
      out->fSystemId = u"HTTPReply";
      return 1;
    }
  }
  c.fBytes.push_back(url.ToUTF8());
  out->fBytes = c.fBytes.back().data();
  out->fSize = c.fBytes.back().size();
  c.fTexts.push_back(url.Std());
  out->fSystemId = c.fTexts.back().c_str();
  return 1;
}

// The default resolution: against the last fetched URL for what a fetched resource names,
// else against the base, falling back on the last URL for a file that is not there.
int DefaultResolveEntity(ParseContext& c, const VString& systemId, const VString& baseURI,
                         vkit::VXercesResource* out) {
  VString url;
  if (baseURI.EqualToString(VString("HTTPReply"))) {
    url = GetFullURL(c.fLastResolved, systemId);
  } else {
    url = GetFullURL(baseURI, systemId);
    if (StartsWithNoCase(url, "file:")) {
      vkit::VFilePath path;
      if (vkit::VURL(url, true).GetFilePath(path) && path.IsFile() && vkit::VFile(path).Exists())
        c.fLastResolved = url;
      else if (!c.fLastResolved.IsEmpty())
        url = GetFullURL(c.fLastResolved, systemId);
    } else {
      c.fLastResolved = url;
    }
  }
  if (url.IsEmpty()) return 0;
  return InputFor(c, url, out);
}

int OnResolve(void* context, const char16_t* systemId, const char16_t* baseURI, vkit::VXercesResource* out) {
  auto* c = static_cast<ParseContext*>(context);
  const VString system(systemId), base(baseURI);
  if (c->fExplicit.IsEmpty()) return DefaultResolveEntity(*c, system, base, out);
  if (c->fExplicit.Find(VString("<?xml")) > 0) {
    // The explicit text is the resource itself, for every request.
    c->fTexts.push_back(c->fExplicit.Std());
    out->fBytes = c->fTexts.back().data();
    out->fSize = c->fTexts.back().size() * 2;
    out->fSystemId = u"Blob";
    return 1;
  }
  VString given = c->fExplicit;  // serves the first request only
  c->fExplicit.Clear();
  if (!IsServedURL(given)) {
    if (given.BeginsWithRaw(VString("/"))) {
      given = VString("file://") + given;
    } else if (vkit::VFile file(given, vkit::FPS_POSIX); file.Exists()) {
      given = vkit::VURL(file.GetPath()).GetAbsoluteURL(true);
    }
  }
  return DefaultResolveEntity(*c, given, base, out);
}

}  // namespace

XDoc ParseDOM(const DOMParseInput& input, XMLParseReport& report, const DOMParseFailure& onFailure) {
  VString why;
  const vkit::VXercesDom* dom = vkit::GetXercesDom(&why);
  if (!dom) {
    report.fMessage = why;
    report.fSeverity = 4;
    if (onFailure) onFailure(report);
    return nullptr;
  }
  ParseContext context{&onFailure, &report};
  context.fExplicit = input.fExplicitResource;
  vkit::VXercesDomParse parse;
  parse.fBytes = input.fBytes;
  parse.fSize = input.fSize;
  parse.fSystemId = input.fSystemId.IsEmpty() ? u"Blob" : input.fSystemId.GetCPointer();
  parse.fEncoding = input.fEncoding;
  parse.fURI = input.fBytes ? nullptr : input.fURI.GetCPointer();
  parse.fEntityExpansionLimit = kEntityExpansionLimit;
  parse.fContext = &context;
  parse.fError = &OnError;
  parse.fResolve = &OnResolve;
  // The library never fetches anything itself: what a document names goes through the
  // resolver, which serves the content's external entities only with the entity option.
  uint32_t flags = vkit::kXParseNamespaces | vkit::kXParseEntities | vkit::kXParseValidationErrorAsFatal |
                   vkit::kXParseNoDefaultEntityResolution;
  if (input.fExternalEntities) flags |= vkit::kXParseExternalEntitiesAllowed;
  switch (input.fMode) {
    case EXMLValidation::None: break;
    case EXMLValidation::DTDAndSchema:
      flags |= vkit::kXParseValidate | vkit::kXParseSchema | vkit::kXParseLoadExternalDTD;
      if (input.fFromFile) flags |= vkit::kXParseValidateIfSchema;
      break;
    case EXMLValidation::DTD: flags |= vkit::kXParseValidate | vkit::kXParseLoadExternalDTD; break;
    case EXMLValidation::Schema:
      flags |= vkit::kXParseValidate | vkit::kXParseSchema | vkit::kXParseValidateIfSchema |
               vkit::kXParseSkipDTDValidation;
      break;
    case EXMLValidation::ValidationOnly: flags |= vkit::kXParseValidate | vkit::kXParseLoadExternalDTD; break;
  }
  parse.fFlags = flags;
  // A schema given by the command also serves a document that names none (the resolver
  // hands it over for the first schema asked for).
  if (input.fMode == EXMLValidation::Schema) parse.fNoNamespaceSchemaLocation = input.fExplicitResource.GetCPointer();
  XDoc doc = dom->fParse(&parse);
  if (doc && (report.fSeverity > 2 || !dom->fDocumentElement(doc))) {
    dom->fReleaseDocument(doc);
    doc = nullptr;
  }
  return doc;
}

bool AppendOrInsertXMLDocumentFragment(const VString& text, XNode parent, XNode before) {
  const vkit::VXercesDom* dom = vkit::GetXercesDom();
  if (!dom || text.IsEmpty() || !parent) return false;
  // The fragment's elements take the default namespace in scope at the parent.
  VString open("<root>");
  if (const char16_t* ns = dom->fLookupNamespace(parent, nullptr); ns && *ns) {
    VString quoted(ns);
    quoted.Exchange(VString("&"), VString("&amp;"));
    quoted.Exchange(VString("\""), VString("&quot;"));
    quoted.Exchange(VString("<"), VString("&lt;"));
    open = VString("<root xmlns=\"") + quoted + VString("\">");
  }
  const VString wrapped = open + text + VString("</root>");
  vkit::VXercesDomParse parse;
  parse.fBytes = wrapped.GetCPointer();
  parse.fSize = size_t(wrapped.GetLength()) * 2;
  parse.fSystemId = u"Blob";
  parse.fEncoding = u"UTF-16";
  parse.fEntityExpansionLimit = kEntityExpansionLimit;
  parse.fFlags = vkit::kXParseNamespaces | vkit::kXParseEntities | vkit::kXParseNoDefaultEntityResolution;
  XDoc fragment = dom->fParse(&parse);
  XNode root = fragment ? dom->fDocumentElement(fragment) : nullptr;
  bool done = false;
  if (root && dom->fRelative(root, vkit::kXFirstChild)) {
    XDoc target = dom->fOwnerDocument(parent);
    done = true;
    for (XNode child = dom->fRelative(root, vkit::kXFirstChild); child; child = dom->fRelative(child, vkit::kXNextSibling)) {
      XNode copy = dom->fImport(target, child, 1);
      if (!copy || !dom->fInsert(parent, copy, before)) {
        done = false;
        break;
      }
    }
  }
  if (fragment) dom->fReleaseDocument(fragment);
  return done;
}

}  // namespace q7
