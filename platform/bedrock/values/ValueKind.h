// The toolbox's value kinds. The numbers are stored in files and exchanged with the
// language (value cells convert to and from these codes): never renumber them.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

using ValueKind = sWORD;

enum : ValueKind {
  VK_EMPTY = 0,
  VK_BOOLEAN = 1,
  VK_BYTE = 2,
  VK_WORD = 3,
  VK_LONG = 4,
  VK_LONG8 = 5,
  VK_REAL = 6,
  VK_FLOAT = 7,
  VK_TIME = 8,
  VK_DURATION = 9,
  VK_STRING = 10,
  VK_BLOB = 11,
  VK_IMAGE = 12,
  VK_UUID = 13,
  VK_TEXT = 14,
  VK_SUBTABLE = 15,
  VK_SUBTABLE_KEY = 16,
  VK_OBSOLETE_STRING_DB4D = 17,
  VK_OBSOLETE_TEXT_DB4D = 18,
  VK_STRING_UTF8 = 19,
  VK_TEXT_UTF8 = 20,
  VK_OBJECT = 21,
  VK_BAG = 22,
  VK_ARRAY_OF_VALUES = 23,
};

}  // namespace vkit
