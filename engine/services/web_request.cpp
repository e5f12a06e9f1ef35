/*
 * Performs an HTTP GET on a worker thread and lets the main thread collect the outcome by polling.
 * Get starts the worker; Run builds its result locally, moves it into result_ and only then sets
 * done_, so result_ must not be read earlier in a live run. Poll passes the encoded result through
 * OutsideInput; in a replay no worker starts and Poll decodes the recorded text instead.
 * Destruction raises abort_, which the progress callback reports to curl, and then joins the
 * worker.
 */
#include "engine/services/web_request.h"

#include <chrono>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "engine/core/outside_input.h"
#include "engine/services/device.h"

namespace engine {
namespace {

// Requests may start from several threads, and curl's global setup has to finish once before a
// transfer uses it.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Borrowed pointers: the body belongs to Run's local result and the flag to the request, and both
// outlive the transfer.
struct Transfer {
  std::string* body;
  size_t limit;
  bool tooLarge = false;
  const std::atomic<bool>* abort;
};

// Tests the size before appending, so the body never exceeds the limit: with 1048000 bytes held
// and a limit of 1048576, a chunk of 1000 is refused. This also covers answers that do not
// announce their length.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body->size() + n > t->limit) {
    t->tooLarge = true;
    return 0;  // makes curl fail the transfer
  }
  t->body->append(data, n);
  return n;
}

// A non-zero return makes curl abort. Relaxed order is enough because the flag guards no other
// data.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->abort->load(std::memory_order_relaxed) ? 1 : 0;
}

std::atomic<double> gPollBudget{0};

// The result as recorded: JSON with the body in base64, since a body may be any bytes.
std::string Encode(const WebResult& r) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  b64.reserve((r.body.size() + 2) / 3 * 4);
  // Three bytes form 24 bits, written as four 6-bit digits, with '=' for absent bytes: "Hi"
  // becomes "SGk=".
  for (size_t i = 0; i < r.body.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(r.body[i])) << 16;
    if (i + 1 < r.body.size()) n |= uint32_t(uint8_t(r.body[i + 1])) << 8;
    if (i + 2 < r.body.size()) n |= uint8_t(r.body[i + 2]);
    b64 += kDigits[(n >> 18) & 63];
    b64 += kDigits[(n >> 12) & 63];
    b64 += i + 1 < r.body.size() ? kDigits[(n >> 6) & 63] : '=';
    b64 += i + 2 < r.body.size() ? kDigits[n & 63] : '=';
  }
  // The error text is curl's and may hold any bytes: kept as escaped JSON so the line stays valid.
  const std::string error = nlohmann::json(r.error).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  return nlohmann::json{{"ok", r.ok}, {"status", r.status}, {"error", error}, {"body", b64}}.dump();
}

WebResult Decode(const std::string& text) {
  WebResult r;
  // Parses without exceptions; broken text yields a discarded value, which fails the object test
  // below.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    r.error = "the recorded answer is unreadable";
    return r;
  }
  r.ok = j.value("ok", false);
  r.status = j.value("status", 0L);
  // Encode stored the error as JSON text inside a JSON string, so it takes a second parse.
  nlohmann::json error = nlohmann::json::parse(j.value("error", std::string("\"\"")), nullptr, false);
  r.error = error.is_string() ? error.get<std::string>() : "";
  const std::string b64 = j.value("body", std::string());
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
  };
  uint32_t acc = 0;
  int bits = 0;
  for (char c : b64) {
    int v = value(c);
    // Padding adds no bits: "SGk=" yields 18 bits, so two bytes come out and the last two bits are
    // dropped.
    if (v < 0) continue;
    // Old high bits shift out of the 32-bit accumulator harmlessly, since their bytes were already
    // taken.
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      r.body += char((acc >> bits) & 0xFF);
    }
  }
  return r;
}

}  // namespace

void WebRequest::SetPollBudget(double seconds) { gPollBudget.store(seconds > 0 ? seconds : 0); }

bool WebRequest::Poll() {
  if (reported_) return true;
  // Empty text means "not ended yet"; Encode never returns an empty string, so the two cannot be
  // confused.
  std::string seen = OutsideInput::Read("web", [this] { return PollLive() ? Encode(result_) : std::string(); });
  if (seen.empty()) return false;
  if (OutsideInput::replaying()) result_ = Decode(seen);
  // From here on Poll answers without reading the outside input again, so a request's end is taken
  // only once.
  reported_ = true;
  return true;
}

bool WebRequest::PollLive() {
  if (done()) return true;
  double budget = gPollBudget.load();
  if (budget <= 0) return false;
  std::unique_lock lock(mutex_);
  // The predicate is tested before sleeping and after each wake-up, so a spurious wake-up does not
  // end the wait early.
  finished_.wait_for(lock, std::chrono::duration<double>(budget), [this] { return done(); });
  return done();
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
  std::unique_ptr<WebRequest> r(new WebRequest(std::move(url), options));
  if (OutsideInput::replaying()) return r;  // the recording says how it ends
  // A refused address still gives the caller a request, already done and carrying the error, with
  // no thread behind it.
  if (!Device::IsSafeWebAddress(r->url_)) {
    r->result_.error = "only http and https addresses are requested";
    r->done_.store(true, std::memory_order_release);
    return r;
  }
  GlobalInitOnce();
  // Started only after construction is complete. The raw pointer stays valid because the
  // destructor joins the thread.
  r->worker_ = std::thread([raw = r.get()] { raw->Run(); });
  return r;
}

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(options) {}

WebRequest::~WebRequest() {
  abort_.store(true, std::memory_order_relaxed);
  // Replayed and refused requests have no thread to join.
  if (worker_.joinable()) worker_.join();
}

void WebRequest::Run() {
  WebResult out;
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "the web client could not start";
  } else {
    Transfer transfer{&out.body, options_.maxBodyBytes, false, &abort_};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for timeouts, which are unsuited to a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress reporting is off by default; without this OnProgress would not run and abort_ would
    // go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "crocodile-coast");
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    if (code == CURLE_OK) {
      out.ok = true;
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      out.error = "the answer is larger than " + std::to_string(options_.maxBodyBytes) + " bytes";
    } else if (code == CURLE_HTTP_RETURNED_ERROR) {
      out.error = "HTTP/1.1 " + std::to_string(out.status) + " error";
    } else {
      // The buffer starts zeroed, so an empty first character means curl wrote no detail and its
      // generic text is used.
      out.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    // Drops a partly received body, so a failed request never exposes one.
    if (!out.ok) out.body.clear();
    curl_easy_cleanup(curl);
  }
  result_ = std::move(out);
  {
    // Taking the mutex keeps done_ from changing between a waiter's test and its sleep, where the
    // notification would be lost.
    std::lock_guard lock(mutex_);
    done_.store(true, std::memory_order_release);
  }
  finished_.notify_all();
}

}  // namespace engine
