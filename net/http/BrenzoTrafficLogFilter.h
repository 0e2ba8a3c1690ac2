#pragma once

#include <string>

#include "net/http/TrafficLogFilter.h"

namespace club {

// The inspect filter of Brenzo channels: its lines add the message ids and go to the debug log.
class BrenzoInspectFilter : public InspectFilter {
 public:
  std::string Name() const override { return "BrenzoInspectFilter"; }

 protected:
  void LogRequest(const HttpRequest& request) override;
  void LogResponse(const HttpRequest& request, const HttpResponse& response) override;
};

}  // namespace club
