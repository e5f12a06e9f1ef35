// A real HTTP server on 127.0.0.1 for tests of the web client: routes by path with a body,
// a status and an optional delay; every request's path is logged. Also a port that refuses
// connections and one that accepts them and never answers.
#pragma once

#include <httplib.h>
#include <stb_image_write.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
 public:
  struct Route {
    std::string body{};
    int status = 200;
    std::string contentType = "application/octet-stream";
    int delayMs = 0;
    std::string redirectTo{};  // a path on this server
  };

  LocalHttpServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      Route route;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(req.path);
        auto it = routes_.find(req.path);
        if (it == routes_.end()) {
          res.status = 404;
          return;
        }
        route = it->second;
      }
      if (route.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(route.delayMs));
      if (!route.redirectTo.empty()) {
        res.set_redirect(Url(route.redirectTo));
        return;
      }
      res.status = route.status;
      res.set_content(route.body, route.contentType.c_str());
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalHttpServer() {
    server_.stop();
    thread_.join();
  }

  void Serve(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  void Redirect(const std::string& from, const std::string& to) { Serve(from, {.redirectTo = to}); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
};

// A listening socket that never accepts: connections complete, no answer ever comes.
class SilentPort {
 public:
  SilentPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 8);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentPort() { close(fd_); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port nothing listens on: bound, then closed again.
inline std::string RefusedUrl(const std::string& path) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + path;
}

// A PNG made in memory: w x h pixels of one colour.
inline std::string PngBytes(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, w, h, 3, rgb.data(), w * 3);
  return out;
}

// The head of a PNG that claims w x h pixels; there is no picture data behind it.
inline std::string PngHeaderClaiming(uint32_t w, uint32_t h) {
  std::string small = PngBytes(1, 1, 0, 0, 0);
  auto put = [&small](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) small[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  put(16, w);  // IHDR width and height follow the signature and the chunk head
  put(20, h);
  return small;
}

}  // namespace testing_support
