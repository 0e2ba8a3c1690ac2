// The framework's records, filters and channel without a network: query strings, URLs, the filter
// chain's order, the inspect filter's lines, dispatch order, and the account records' dictionary form.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/http/HttpChannel.h"
#include "net/http/HttpFilter.h"
#include "net/http/IHttpManager.h"
#include "net/http/TrafficLogFilter.h"
#include "services/account/YQHttpResult.h"
#include "tests/net/http/HttpTestSupport.h"
#include "tests/support/ConsoleCapture.h"

using namespace club;

namespace {

// A manager that only records what it is given.
class RecordingManager : public IHttpManager {
 public:
  // Nothing is sent. The test plays the network by taking a recorded request and handing it to the
  // channel's OnResponse, at a time and in an order of its own choosing.
  void Send(const std::shared_ptr<HttpChannel>& channel,
            const std::shared_ptr<HttpRequest>& request) override {
    // The last member stays null because there is no response yet. The shared pointers keep
    // channel and request alive for the test.
    sent.push_back({channel, request, nullptr});
    if (journal) journal->push_back("manager");
  }
  void Open() override {}
  void DispatchAll() override {}
  void Close() override {}
  void CreateDefaultChannel() override {}
  std::vector<HttpTask> sent;
  // Optional and not owned. When set, it shows at which point among the filters the request
  // reached the manager.
  std::vector<std::string>* journal = nullptr;
};

// Writes its name and direction before passing the call on, so the order in the journal is the
// order of the chain. Without the Pass calls the chain would end at this filter.
class NamedFilter : public HttpFilter {
 public:
  NamedFilter(std::string name, std::vector<std::string>& journal)
      : name_(std::move(name)), journal_(journal) {}
  std::string Name() const override { return name_; }
  void OnRequest(const std::shared_ptr<HttpRequest>& request) override {
    journal_.push_back(name_ + ".req");
    PassRequest(request);
  }
  void OnResponse(const std::shared_ptr<HttpRequest>& request,
                  const std::shared_ptr<HttpResponse>& response) override {
    journal_.push_back(name_ + ".res");
    PassResponse(request, response);
  }

 private:
  std::string name_;
  // A reference to the test's own list, which has to outlive the filter.
  std::vector<std::string>& journal_;
};

// Exposes the protected request builder.
class OpenChannel : public HttpChannel {
 public:
  using HttpChannel::CreateRequest;
};

}  // namespace

TEST(HttpRequestTest, QueryStringSortsSkipsEmptyAndEscapes) {
  DefaultHttpRequest request;
  request.SetScheme("http");
  // The host may carry a path and a trailing slash. Joined with "/a/b" it gives "/api/a/b", with
  // one slash at the seam.
  request.SetHost("h:8080/api/");
  request.SetPath(HttpRequest::NormalizePath("a/b/"));
  EXPECT_EQ(request.Path(), "/a/b");
  EXPECT_EQ(request.GetUrl(), "http://h:8080/api/a/b");

  request.QueryParams()["b"] = "2";
  request.QueryParams()["a"] = "1";
  request.QueryParams()["c"] = "";
  // The keys come out sorted although b was set first, and c is left out altogether because its
  // value is empty.
  EXPECT_EQ(request.GetUrl(), "http://h:8080/api/a/b?a=1&b=2");
  request.QueryParams()["n"] = std::nullopt;  // a null value keeps its key
  EXPECT_EQ(request.BuildQueryString(), "a=1&b=2&n=");

  // Keys and values are percent-encoded: a value cannot add a parameter or end the URL.
  request.QueryParams().clear();
  request.QueryParams()["q"] = "x&admin=1#frag";
  request.QueryParams()["k y"] = "a/b c";
  // A space becomes a plus sign in keys and values, and the separators turn into %2F, %26, %3D and
  // %23. The whole text after "q=" therefore stays one value.
  EXPECT_EQ(request.BuildQueryString(), "k+y=a%2Fb+c&q=x%26admin%3D1%23frag");

  // Culture order: letters without case first, lower before upper.
  request.QueryParams().clear();
  request.QueryParams()["B"] = "1";
  request.QueryParams()["a"] = "1";
  request.QueryParams()["b"] = "1";
  // Comparing by character code would put "B" first, since capitals have lower codes than small
  // letters.
  EXPECT_EQ(request.BuildQueryString(), "a=1&b=1&B=1");

  request.QueryParams().clear();
  request.QueryParams()["only"] = "";
  // The question mark depends on there being parameters, not on the text they make: the one entry
  // is skipped as empty, but the mark stays.
  EXPECT_EQ(request.GetUrl(), "http://h:8080/api/a/b?");
}

TEST(HttpResponseTest, FreshResponseIsOkWithoutData) {
  DefaultHttpResponse response;
  EXPECT_TRUE(response.IsOK());
  EXPECT_EQ(response.ErrorCode(), HttpErrorCode::ERR_NO);
  EXPECT_EQ(response.HttpCode(), 200);
  EXPECT_FALSE(response.Data().has_value());
  // Missing data is different from empty data: asking for the text throws and does not return an
  // empty string.
  EXPECT_THROW(response.Text(), std::logic_error);
  EXPECT_EQ(HttpErrorCodeName(HttpErrorCode::ERR_HTTP), "ERR_HTTP");
  // A value without a name is written as its number, so unknown codes still show up in a log.
  EXPECT_EQ(HttpErrorCodeName(static_cast<HttpErrorCode>(7)), "7");
}

TEST(HttpChannelTest, SchemeHostAndRequestDefaults) {
  auto channel = std::make_shared<OpenChannel>();
  EXPECT_EQ(channel->Scheme(), "");
  EXPECT_EQ(channel->Host(), "");
  channel->SetBaseUrl("https://h:8443");
  EXPECT_EQ(channel->Scheme(), "https");
  EXPECT_EQ(channel->Host(), "h:8443");

  // The second to last argument is the timeout in milliseconds. Zero and negative values fall back
  // to the default of 30000; a positive one such as 5000 is kept.
  auto keep = channel->CreateRequest("x", "GET", nullptr, std::nullopt, "", nullptr, false, 0, nullptr);
  EXPECT_EQ(keep->Timeout(), HttpRequest::DefaultTimeout);
  EXPECT_EQ(
      channel->CreateRequest("x", "GET", nullptr, std::nullopt, "", nullptr, false, -5, nullptr)->Timeout(),
      30000);
  EXPECT_EQ(
      channel->CreateRequest("x", "GET", nullptr, std::nullopt, "", nullptr, false, 5000, nullptr)->Timeout(),
      5000);
  EXPECT_EQ(keep->GetUrl(), "https://h:8443/x");

  auto empty = std::make_shared<OpenChannel>();
  // Without a base URL the scheme and host are empty, and the parts are joined all the same: "" +
  // "://" + "" + "/p".
  EXPECT_EQ(empty->CreateRequest("p", "GET", nullptr, std::nullopt, "", nullptr, false, 0, nullptr)->GetUrl(),
            ":///p");
}

TEST(HttpChannelTest, FiltersRunInOrderBothWays) {
  std::vector<std::string> journal;
  RecordingManager manager;
  manager.journal = &journal;
  auto channel = std::make_shared<HttpChannel>();
  channel->SetManager(&manager);
  channel->SetBaseUrl("http://h");
  channel->AddFilter(std::make_shared<NamedFilter>("A", journal));
  channel->AddFilter(std::make_shared<NamedFilter>("B", journal));
  // A null filter is ignored; the chain below goes from B straight to the manager.
  channel->AddFilter(nullptr);
  EXPECT_EQ(channel->GetFilter("B")->Name(), "B");
  EXPECT_EQ(channel->GetFilter("C"), nullptr);
  // Finds a filter by its type, where the lookups above go by name.
  EXPECT_NE(channel->GetFilter<NamedFilter>(), nullptr);

  channel->Get(
      "p", nullptr, [&journal](auto&, auto&) { journal.push_back("callback"); }, false, 0);
  ASSERT_EQ(manager.sent.size(), 1u);
  // Nothing has answered yet, so the test supplies the response itself. The callback waits for
  // DispatchResponses.
  channel->OnResponse(manager.sent[0].request, std::make_shared<DefaultHttpResponse>());
  channel->DispatchResponses();
  // Responses pass the filters in the order they were added, the same as requests. They do not
  // unwind from B back to A.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.req", "B.req", "manager", "A.res", "B.res", "callback"}));

  // Without a manager a request cannot go anywhere.
  channel->SetManager(nullptr);
  EXPECT_THROW(channel->Get("p", nullptr, nullptr, false, 0), std::logic_error);
}

TEST(HttpChannelTest, DispatchInOrderIncludingResponsesQueuedMeanwhileAndClearDrops) {
  RecordingManager manager;
  auto channel = std::make_shared<HttpChannel>();
  channel->SetManager(&manager);
  std::vector<int> delivered;
  for (int i = 0; i < 3; ++i) {
    channel->Get(
        "p", nullptr,
        [&, i](const std::shared_ptr<HttpRequest>& req, const std::shared_ptr<HttpResponse>&) {
          delivered.push_back(i);
          // The first callback queues one more response: it comes within the same dispatch.
          if (i == 0) {
            // The extra response joins the queue behind those of requests 1 and 2, so 99 comes
            // last. Dispatching a copy of the queue taken at the start would miss it.
            auto extra = channel->NewRequest();
            extra->SetCallback([&](auto&, auto&) { delivered.push_back(99); });
            channel->OnResponse(extra, channel->NewResponse());
          }
          (void)req;
        },
        false, 0);
  }
  // The three responses are queued before the dispatch, so the first callback runs while the other
  // two still wait.
  for (auto& task : manager.sent) channel->OnResponse(task.request, channel->NewResponse());
  channel->DispatchResponses();
  EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2, 99}));

  delivered.clear();
  // A request can be answered again: this queues a second response for request 1, which Clear then
  // drops before its callback runs.
  channel->OnResponse(manager.sent[1].request, channel->NewResponse());
  channel->Clear();
  channel->DispatchResponses();
  EXPECT_TRUE(delivered.empty());
}

TEST(HttpChannelTest, AThrowingCallbackCostsTheRestOfTheBatchNothing) {
  test_support::ConsoleCapture console{false};
  RecordingManager manager;
  auto channel = std::make_shared<HttpChannel>();
  channel->SetManager(&manager);
  channel->SetBaseUrl("http://h");
  std::vector<int> delivered;
  for (int i = 0; i < 3; ++i) {
    channel->Get(
        "p" + std::to_string(i), nullptr,
        [&delivered, i](auto&, auto&) {
          delivered.push_back(i);
          // Thrown after the entry is recorded, so delivered shows both that callback 1 ran and
          // that 2 still came after it.
          if (i == 1) throw std::runtime_error("handler broke");
        },
        false, 0);
  }
  for (auto& task : manager.sent) channel->OnResponse(task.request, channel->NewResponse());
  channel->DispatchResponses();
  EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2}));
  // The response whose callback threw is off the queue as well, so a later dispatch would not
  // deliver it again.
  EXPECT_EQ(channel->QueuedResponseCount(), 0u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "handler broke"), 1u);
  // The error line names the URL of the request, which tells which of the three callbacks failed.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "http://h/p1"), 1u);
}

TEST(InspectFilterTest, LinesRedactCredentialsAndReportGzipAndLengths) {
  http_test::LogHookCapture log;
  RecordingManager manager;
  auto channel = std::make_shared<HttpChannel>();
  channel->SetManager(&manager);
  channel->SetBaseUrl("http://h");
  channel->AddFilter(std::make_shared<InspectFilter>());

  auto request = channel->NewRequest();
  request->SetScheme("http");
  request->SetHost("h");
  request->SetPath("/p");
  request->SetMethod("GET");
  request->Headers()["Cookie"] = "sid=secret1";
  request->Headers()["X-Brenzo-Session-Token"] = "secret2";
  // Written in small letters to check that credentials are recognised whatever the case of the
  // header name.
  request->Headers()["authorization"] = "Bearer secret3";
  request->Headers()["X-Plain"] = "visible";
  channel->Send(request);

  auto response = channel->NewResponse();
  response->SetErrorCode(HttpErrorCode::ERR_HTTP);
  response->SetHttpCode(404);
  response->Headers()["Set-Cookie"] = "sid=secret4";
  channel->OnResponse(request, response);
  channel->DispatchResponses();

  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // A credential keeps its name and loses its value, as in "Cookie=". Headers follow one another
  // without a separator, and "authorization" is last because small letters sort after capitals.
  EXPECT_EQ(lines[0],
            "http req:http://h/p\nheaders:Cookie=X-Brenzo-Session-Token=X-Plain=visibleauthorization=\n"
            "method:GET,timeout:30000,gzip:False\nbody type:,data len:0\n");
  // The comparison stops at "time:" because the measured milliseconds differ from run to run; the
  // part after the number is checked separately.
  EXPECT_EQ(lines[1].rfind("http res:/p,err code:ERR_HTTP,http code:404,data len:0,time:", 0), 0u)
      << lines[1];
  EXPECT_NE(lines[1].find("ms\nheaders:Set-Cookie=\n"), std::string::npos) << lines[1];
  // Each credential value above contains "secret", so this one search covers them in both
  // directions.
  for (const auto& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(AccountRecordsTest, DictionaryFormListsOwnFieldsThenBase) {
  YQResult plain;
  // Without a message the key is left out; it is not written as null or as an empty string.
  EXPECT_EQ(plain.KeyValues().dump(), R"({"code":0})");
  YQResult named(10000, "Net error");
  EXPECT_EQ(named.ToJSON(), R"({"code":10000,"message":"Net error"})");

  YQHttpResult result(0, "success");
  result.Data = YQKVObject::Dictionary{{"server_port", 8101}};
  // The derived record's "data" comes before the base's "code" and "message". The text is compared
  // as a whole, so a change in the order of the fields fails here.
  EXPECT_EQ(result.ToJSON(), R"({"data":{"server_port":8101},"code":0,"message":"success"})");
  // The root type adds no properties of its own, so what appears in the texts above comes from the
  // records derived from it.
  EXPECT_TRUE(YQKVObject::PropertyMaps().empty());
}
