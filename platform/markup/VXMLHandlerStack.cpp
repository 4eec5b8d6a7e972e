#include "platform/markup/VXMLHandlerStack.h"

#include "platform/markup/VXMLParser.h"

namespace vkit {

VXMLHandlerStack::VXMLHandlerStack(IXMLHandler* root, uLONG options) : fRoot(root), fOptions(options) {
  root->Retain();
  fStack.push_back(root);
}

VXMLHandlerStack::~VXMLHandlerStack() {
  for (IXMLHandler* h : fStack)
    if (h) h->Release();
}

IXMLHandler* VXMLHandlerStack::StartElement(const VString& name) {
  _FlushText();
  IXMLHandler* parent = fStack.back();
  IXMLHandler* child = parent ? parent->StartElement(name) : nullptr;
  fStack.push_back(child);
  return child;
}

bool VXMLHandlerStack::Accepts() {
  VString refusal;
  if (!fRoot->GetRefusal(refusal)) return true;
  RecordError(refusal);
  return false;
}

void VXMLHandlerStack::EndElement(const VString& name) {
  _FlushText();
  IXMLHandler* h = fStack.back();
  fStack.pop_back();
  if (h) {
    h->EndElement(name);
    h->Release();
  }
}

void VXMLHandlerStack::Characters(const UniChar* chars, VIndex length) {
  if (fStack.back()) fText.AppendUniChars(chars, length);
}

void VXMLHandlerStack::RecordError(const VString& message) {
  if (fMessage.IsEmpty()) fMessage = message;
}

void VXMLHandlerStack::_FlushText() {
  if (fText.IsEmpty()) return;
  IXMLHandler* h = fStack.back();
  if (h) {
    if (fOptions & XML_TrimText) {
      fText.TrimeSpaces();
      if (!fText.IsEmpty()) h->SetText(fText);
    } else {
      h->SetText(fText);
    }
  }
  fText.Clear();
}

}  // namespace vkit
