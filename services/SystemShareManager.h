#pragma once

#include <memory>
#include <string>

#include "core/app/SingletonBase.h"
#include "platform/java/JavaObject.h"

namespace club {

// The system share sheet and the SMS composer of the app's Java share class. The class handle is
// made by the first share call (again after a script set it to nil) and kept; Java failures reach
// the caller. Main thread only.
class SystemShareManager : public SingletonBase<SystemShareManager> {
 public:
  // The Java share class, or null until needed.
  static inline std::shared_ptr<java::JavaClass> AndroidSystemShare;

  // The two texts go to the Java side in the order given.
  void StartSystemShare(const std::string& first, const std::string& second);
  void SendMsg(const std::string& first, const std::string& second);

 private:
  static const java::JavaClass& EnsureShareClass();
};

}  // namespace club
