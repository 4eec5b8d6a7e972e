#include "platform/bedrock/json/VJSONPointerResolver.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/bedrock/errors/VErrorBase.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

namespace {

namespace fs = std::filesystem;

constexpr OsType kComponentJSON = FourCC("JSON");
constexpr int kMaxDepth = 64;

VError _Throw(sLONG code, const std::string& reference) {
  auto* error = new VErrorBase(MAKE_VERROR(kComponentJSON, code));
  error->SetParameter("reference", VString(reference.c_str()));
  return PushErrorAndRelease(error);
}

// The value at a JSON pointer ("" the whole value).
const VJSONValue* _AtPointer(const VJSONValue& root, const std::string& pointer) {
  std::vector<std::string> tokens;
  if (!SplitJSONPointer(pointer, tokens)) return nullptr;
  const VJSONValue* node = &root;
  for (const std::string& token : tokens)
    if (!(node = JSONPointerChild(*node, token))) return nullptr;
  return node;
}

}  // namespace

bool SplitJSONPointer(const std::string& pointer, std::vector<std::string>& outTokens) {
  outTokens.clear();
  if (pointer.empty()) return true;
  if (pointer[0] != '/') return false;
  size_t start = 1;
  for (;;) {
    const size_t slash = pointer.find('/', start);
    std::string token = pointer.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    for (size_t i = 0; (i = token.find('~', i)) != std::string::npos; ++i)
      token.replace(i, 2, i + 1 < token.size() && token[i + 1] == '1' ? "/" : "~");
    outTokens.push_back(std::move(token));
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

const VJSONValue* JSONPointerChild(const VJSONValue& node, const std::string& token) {
  if (const VJSONObject* object = node.GetObject()) return object->FindProperty(VString(token.c_str()));
  if (const VJSONArray* array = node.GetArray()) {
    char* end = nullptr;
    const long index = std::strtol(token.c_str(), &end, 10);
    if (token.empty() || *end != 0 || index < 0 || index >= array->GetCount()) return nullptr;
    return &array->GetAt(VIndex(index));
  }
  return nullptr;
}

VError VJSONPointerResolver::ResolvePointers(VJSONValue& ioValue, bool recursive) {
  VJSONValue resolved;
  const VError err = _Resolve(ioValue, resolved, recursive, 0);
  if (err == VE_OK) ioValue = resolved;
  return err;
}

VError VJSONPointerResolver::_Resolve(const VJSONValue& value, VJSONValue& out, bool recursive, int depth) {
  if (depth > kMaxDepth) return _Throw(kErrTooDeep, "");
  if (const VJSONObject* object = value.GetObject()) {
    if (const VJSONValue* ref = object->FindProperty("$ref"); ref && ref->IsString()) {
      const std::string reference = ref->GetString().ToUTF8();
      if (!reference.empty() && reference[0] != '#') return _Load(reference, out, recursive, depth);
    }
    auto copy = AdoptRef(new VJSONObject());
    for (const VJSONObject::Property& p : *object) {
      VJSONValue member;
      if (const VError err = _Resolve(p.fValue, member, recursive, depth + 1); err != VE_OK) return err;
      copy->SetProperty(p.fName, member);
    }
    out = VJSONValue(copy.Get());
    return VE_OK;
  }
  if (const VJSONArray* array = value.GetArray()) {
    auto copy = AdoptRef(new VJSONArray());
    for (const VJSONValue& element : *array) {
      VJSONValue resolved;
      if (const VError err = _Resolve(element, resolved, recursive, depth + 1); err != VE_OK) return err;
      copy->Push(resolved);
    }
    out = VJSONValue(copy.Get());
    return VE_OK;
  }
  out = value;
  return VE_OK;
}

VError VJSONPointerResolver::_Load(const std::string& reference, VJSONValue& out, bool recursive, int depth) {
  const size_t hash = reference.find('#');
  const std::string file = reference.substr(0, hash);
  const std::string pointer = hash == std::string::npos ? std::string() : reference.substr(hash + 1);
  if (fFolder.empty() || file.empty() || fs::path(file).is_absolute()) return _Throw(kErrOutsideFolder, reference);
  // The file's real path must lie inside the folder's real path (no "..", no link out).
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(fs::path(fFolder), ec);
  const fs::path path = fs::weakly_canonical(folder / file, ec);
  if (ec) return _Throw(kErrUnreadable, reference);
  const auto mismatch = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  if (mismatch.first != folder.end()) return _Throw(kErrOutsideFolder, reference);
  if (std::find(fLoading.begin(), fLoading.end(), path.string()) != fLoading.end())
    return _Throw(kErrTooDeep, reference);  // a file that refers back to itself
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxFileSize) return _Throw(kErrUnreadable, reference);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return _Throw(kErrUnreadable, reference);
  VJSONValue document;
  const std::string bytes = text.str();
  if (VJSONImporter::ParseUTF8(bytes.data(), bytes.size(), document, 0) != VE_OK) return _Throw(kErrUnreadable, reference);
  const VJSONValue* target = _AtPointer(document, pointer);
  if (!target) return _Throw(kErrNoSuchPointer, reference);
  if (!recursive) {
    out = *target;
    return VE_OK;
  }
  fLoading.push_back(path.string());
  const VError err = _Resolve(*target, out, recursive, depth + 1);
  fLoading.pop_back();
  return err;
}

}  // namespace vkit
