/*
 * Writes one debug-log entry for each request and each response whose messages carry ids, so that
 * a reply can be matched to its request. Both overrides find the ids by downcasting and hand
 * messages of other types to the base filter's logging.
 */
#include "net/http/BrenzoTrafficLogFilter.h"

#include "net/http/BrenzoRequest.h"
#include "net/http/BrenzoResponse.h"
#include "net/socket/NetDebugLog.h"

namespace club {

void BrenzoInspectFilter::LogRequest(const HttpRequest& request) {
  const auto* brenzo = dynamic_cast<const BrenzoRequest*>(&request);
  if (brenzo == nullptr) {
    InspectFilter::LogRequest(request);
    return;
  }
  NetDebugLog::Log("http req:" + request.GetUrl() + ", msgid:" + std::to_string(brenzo->MsgId()) + "\n" +
                   RequestDetails(request));
}

void BrenzoInspectFilter::LogResponse(const HttpRequest& request, const HttpResponse& response) {
  const auto* brenzoRequest = dynamic_cast<const BrenzoRequest*>(&request);
  const auto* brenzo = dynamic_cast<const BrenzoResponse*>(&response);
  // Both casts must succeed, because the entry prints the request's id beside the response's own.
  // A plain response to a request with an id, such as the last-resort one from
  // HttpChannel::BuildResponse, is therefore logged by the base filter.
  if (brenzoRequest == nullptr || brenzo == nullptr) {
    InspectFilter::LogResponse(request, response);
    return;
  }
  NetDebugLog::Log("http res:" + request.Path() + ", msgid:" + std::to_string(brenzo->MsgId()) +
                   ", req msgid:" + std::to_string(brenzoRequest->MsgId()) + ",response code:" +
                   std::to_string(brenzo->Code()) + ",err code:" + HttpErrorCodeName(response.ErrorCode()) +
                   ",http code:" + std::to_string(response.HttpCode()) +
                   ",data len:" + std::to_string(response.Data() ? response.Data()->size() : 0) +
                   ",time:" + std::to_string(ElapsedMilliseconds(request)) + "ms\n" +
                   "headers:" + HeaderText(response.Headers()) + "\n");
}

}  // namespace club
