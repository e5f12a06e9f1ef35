// Web requests: one GET on a worker thread of its own (libcurl), polled from the main thread.
// Only http and https are spoken, redirects are followed, an error status of the server is a
// failure, and every request has a connect limit, a total time limit and a body size limit, so a
// server that never answers or sends without end cannot hold the game. The caller owns the
// request; destroying it aborts the transfer and waits for the worker (a few milliseconds).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

struct WebRequestOptions {
  double connectTimeoutSeconds = 5;   // seconds to establish the connection
  double totalTimeoutSeconds = 15;    // seconds for the whole request, redirects included
  size_t maxBodyBytes = 1 << 20;      // bytes; a longer body fails the request
  int maxRedirects = 5;
};

struct WebResult {
  bool ok = false;        // the body arrived whole with a success status
  long status = 0;        // HTTP status, 0 when no answer came
  std::string error;      // why it failed, "" on success
  std::string body;
};

class WebRequest {
 public:
  // Starts the transfer at once; the result is there when done() turns true.
  static std::unique_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  // done(), after waiting up to the pacing budget for the transfer to end. When a transfer
  // ends and what it brings are outside inputs: recorded, and taken from the recording in a
  // replay (which starts no transfer). Headless frames
  // take no real time, so without a budget a local download would span hundreds of frames
  // and land on a different one in every run; a server that never answers still only costs
  // the budget per frame until the request's own time limit ends it.
  bool Poll();
  // Real seconds Poll() may wait (0, the default, never waits: the desktop's frames are real).
  static void SetPollBudget(double seconds);
  // Valid once done(); the main thread may move the body out.
  WebResult& result() { return result_; }
  const std::string& url() const { return url_; }

 private:
  WebRequest(std::string url, WebRequestOptions options);
  void Run();
  bool PollLive();

  std::string url_;
  WebRequestOptions options_;
  WebResult result_;
  std::atomic<bool> done_{false};
  std::atomic<bool> abort_{false};
  bool reported_ = false;  // Poll() has said done
  std::mutex mutex_;
  std::condition_variable finished_;
  std::thread worker_;
};

}  // namespace engine
