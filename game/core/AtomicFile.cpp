#include "game/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdint>
#include <cstdio>

namespace game {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";

bool Fail(std::string* error, std::string_view what) {
  if (error) *error = std::string(what) + ": " + std::strerror(errno);
  return false;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; a failure here does not undo the write, so it is ignored.
void SyncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A name hard to guess beforehand; O_EXCL makes a planted one harmless all the same.
std::string TempNameFor(const std::string& path) {
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t bits = 0;
  // getentropy needs no file descriptor, so it works when they have run out.
  if (::getentropy(&bits, sizeof bits) != 0)
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 32);
  bits ^= counter.fetch_add(1) * 0x9e3779b97f4a7c15ULL;
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(bits));
  return path + std::string(kTempMarker) + suffix;
}

// Opens a fresh temporary file beside path: exclusively, never through a symlink.
int CreateTemp(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = TempNameFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  FileRead r;
  // Non-blocking so that opening a FIFO returns at once instead of waiting for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    struct stat link {};
    if (err == ENOENT) {  // a symlink to nothing is something there all the same
      r.status = ::lstat(path.c_str(), &link) == 0 ? ReadStatus::NotRegular : ReadStatus::Missing;
    } else {
      r.status = ReadStatus::Failed;
      r.error = std::string("open: ") + std::strerror(err);
    }
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.status = ReadStatus::NotRegular;
    ::close(fd);
    return r;
  }
  r.status = ReadStatus::Ok;
  char chunk[1 << 16];
  while (true) {
    // One byte past the limit tells a file that grew beyond it from one that ends there.
    const std::size_t want = std::min(sizeof chunk, maxBytes + 1 - r.text.size());
    ssize_t n = ::read(fd, chunk, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = ReadStatus::Failed;
      r.error = std::string("read: ") + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    r.text.append(chunk, static_cast<std::size_t>(n));
    if (r.text.size() > maxBytes) {
      r.status = ReadStatus::TooLarge;
      r.text.resize(maxBytes);
      break;
    }
  }
  ::close(fd);
  return r;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  FileRead r = ReadRegularFile(path, std::size_t{64} << 20);  // far above any save file
  if (r.status != ReadStatus::Ok) return std::nullopt;
  return std::move(r.text);
}

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error) {
  std::string temp;
  int fd = CreateTemp(path, temp);
  if (fd < 0) return Fail(error, "open " + temp);
  bool ok = true;
  if (!WriteAll(fd, data)) ok = Fail(error, "write " + temp);
  if (ok && ::fsync(fd) != 0) ok = Fail(error, "fsync " + temp);
  if (::close(fd) != 0 && ok) ok = Fail(error, "close " + temp);
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = Fail(error, "rename to " + path);
  if (!ok) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
  }
  SyncFolderOf(path);
  return true;
}

bool KeepAside(const std::string& path, const std::string& copy, std::string_view fallbackText, std::string* error) {
  std::string temp = TempNameFor(copy);
  // linkat without AT_SYMLINK_FOLLOW names the entry itself, be it a symlink or a FIFO.
  if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, temp.c_str(), 0) == 0) {
    if (::rename(temp.c_str(), copy.c_str()) == 0) {
      SyncFolderOf(copy);
      return true;
    }
    Fail(error, "rename to " + copy);
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
  }
  if (errno == ENOENT) return true;
  return WriteFileAtomically(copy, fallbackText, error);
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string prefix = p.filename().string() + std::string(kTempMarker);
  std::error_code ec;
  std::filesystem::path folder = p.parent_path().empty() ? "." : p.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 16 && name.compare(0, prefix.size(), prefix) == 0)
      ::unlink(entry.path().c_str());
  }
}

}  // namespace game
