#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "services/account/YQKVObject.h"

namespace club {

// Builds records back from their dictionary form (the shapes the account SDK's JSON reader gives:
// objects, arrays, texts, numbers, booleans).
class YQKVMapper {
 public:
  // A new T filled from the dictionary's entries in their order: each key, with an upper-case first
  // letter, names a property; unknown names and null values are skipped, nested objects become
  // records of the property's type, other values go through YQUtils::ConvertValue. Null when T is
  // no record type (YQKVObject itself included); a fresh, empty record for no dictionary or for a
  // value that is no object.
  template <class T>
  static std::shared_ptr<T> FromDictionary(const YQKVObject::Dictionary* values) {
    if constexpr (!std::is_base_of_v<YQKVObject, T> || std::is_same_v<T, YQKVObject>) {
      return nullptr;
    } else {
      auto record = std::make_shared<T>();
      if (values != nullptr && values->is_object()) {
        for (auto it = values->begin(); it != values->end(); ++it) {
          if (it.value().is_null()) continue;
          record->AssignProperty(PropertyName(it.key()), it.value());
        }
      }
      return record;
    }
  }
  template <class T>
  static std::shared_ptr<T> FromDictionary(const YQKVObject::Dictionary& values) {
    return FromDictionary<T>(&values);
  }

  // The property a key names: the key with an upper-case first letter.
  static std::string PropertyName(std::string_view key);
};

}  // namespace club
