// The web client against a real local server: answers, error statuses, refusals, silence,
// redirects, size limits and the abort on destruction.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/services/web_request.h"
#include "tests/support/local_http_server.h"

namespace {

using engine::WebRequest;
using engine::WebRequestOptions;
using Clock = std::chrono::steady_clock;

// Blocks until the request is done, looking every 2 ms. It has no limit of its own and relies on
// the request's timeouts to end the loop.
engine::WebResult Fetch(const std::string& url, WebRequestOptions options = {}) {
  auto request = WebRequest::Get(url, options);
  while (!request->done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return request->result();
}

TEST(WebRequestTest, AnswersAndFailuresByKind) {
  testing_support::LocalHttpServer server;
  server.Serve("/feed", {.body = "{\"cp\":[]}"});
  server.Serve("/gone", {.status = 404});
  server.Serve("/broken", {.status = 500});
  server.Serve("/large", {.body = std::string(3000, 'x')});
  server.Redirect("/moved", "/feed");
  WebRequestOptions small;
  // Applies to every case below, but only the 3000 byte answer exceeds it.
  small.maxBodyBytes = 2000;
  struct Case {
    std::string url;
    bool ok;
    long status;
    std::string body;
    std::string errorHas;
  };
  // Status 0 means that no HTTP answer arrived. A redirect reports the final 200, and the
  // oversized answer keeps its status of 200 but counts as failed, with its partial body
  // discarded.
  const Case cases[] = {
      {server.Url("/feed"), true, 200, "{\"cp\":[]}", ""},
      {server.Url("/moved"), true, 200, "{\"cp\":[]}", ""},
      {server.Url("/gone"), false, 404, "", "404"},
      {server.Url("/broken"), false, 500, "", "500"},
      {server.Url("/large"), false, 200, "", "larger than 2000 bytes"},
      {testing_support::RefusedUrl("/feed"), false, 0, "", "onnect"},
      {"file:///etc/passwd", false, 0, "", "only http and https"},
      {"ftp://127.0.0.1/x", false, 0, "", "only http and https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    engine::WebResult r = Fetch(c.url, small);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    // An empty errorHas is found in any text, so the successful rows check nothing here. "onnect"
    // leaves off its first letter to match either case.
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
  }
}

TEST(WebRequestTest, AServerThatNeverAnswersTimesOutWithoutHoldingTheCaller) {
  testing_support::SilentPort silent;
  WebRequestOptions options;
  // The port stays silent, so only this limit can end the request.
  options.totalTimeoutSeconds = 0.5;
  auto started = Clock::now();
  auto request = WebRequest::Get(silent.Url("/cp.json"), options);
  int polls = 0;
  while (!request->Poll()) {
    ++polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  EXPECT_FALSE(request->result().ok);
  // Slightly under the 0.5 s limit to allow for timer rounding; the upper bound is loose for slow
  // machines.
  EXPECT_GE(seconds, 0.45);
  EXPECT_LT(seconds, 3.0);
  // At 5 ms a turn, half a second allows about 100 polls; 20 leaves room for a loaded machine,
  // while a Poll that blocked until the end would give none.
  EXPECT_GT(polls, 20);  // the caller kept going while the request waited
}

TEST(WebRequestTest, PollWaitsUpToItsBudgetForAQuickAnswer) {
  testing_support::LocalHttpServer server;
  server.Serve("/feed", {.body = "ok", .delayMs = 30});
  // With a budget of 1 s, the single Poll below can wait out the server's 30 ms delay and return
  // the answer at once.
  WebRequest::SetPollBudget(1.0);
  auto request = WebRequest::Get(server.Url("/feed"));
  EXPECT_TRUE(request->Poll());
  EXPECT_EQ(request->result().body, "ok");
  // The budget is shared by all requests, so it goes back to 0 for the tests that count on Poll
  // returning immediately.
  WebRequest::SetPollBudget(0);
}

TEST(WebRequestTest, DestroyingARequestAbortsItPromptly) {
  testing_support::SilentPort silent;
  auto started = Clock::now();
  {
    // With both timeouts at 30 s, only the abort at the end of this block can bring the time under
    // 2.5 s.
    auto request = WebRequest::Get(silent.Url("/x"), WebRequestOptions{.connectTimeoutSeconds = 30,
                                                                       .totalTimeoutSeconds = 30});
    // Gives the request time to be under way, so that a transfer in progress is what gets aborted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 2.5);
}

}  // namespace
