#pragma once

#include <cstdint>

#include "core/app/MonoBehaviourSingle.h"

namespace club {

// Warns (in debug builds) when the loaded update control is older than a given version. A single
// instance whose set-up and release do nothing.
class ResVersionWarner : public TessorEngine::Utility::MonoBehaviourSingle<ResVersionWarner> {
 public:
  // True when it warned: the control's "version" (0 without a control) is below `version`.
  bool CheckResVersion(std::int32_t version) const;
};

}  // namespace club
