#pragma once

#include <google/protobuf/message_lite.h>

#include "net/socket/NetManager.h"

namespace club {

// A typed message sent in one line through the single network manager.
class NetSendUtil {
 public:
  template <class T>
  static bool Send(int id, const T& message) {
    static_assert(std::is_base_of_v<google::protobuf::MessageLite, T>, "a protobuf message");
    QVNetwork::NetManager::GetInstance()->SendProto(id, message);
    return true;
  }
};

}  // namespace club
