/*
 * Queues callbacks from other threads under a mutex and runs them from the frame loop. Each
 * RunPending binds the thread if needed, lets the sources post what is due, takes the whole queue,
 * then runs it. The source list has no lock and belongs to the main thread.
 */
#include "engine/core/main_thread.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  std::vector<MainThread::Source*> sources;  // main thread only
  std::atomic<bool> bound{false};
  std::thread::id mainId;
};

Queue& Q() {
  static Queue* q = new Queue;  // never freed: providers may leave after static destruction began
  return *q;
}

}  // namespace

void MainThread::Post(std::function<void()> fn) {
  // An empty function would throw when called in RunPending.
  if (!fn) return;
  std::lock_guard lock(Q().mutex);
  Q().pending.push_back(std::move(fn));
}

void MainThread::AddSource(Source* s) {
  auto& v = Q().sources;
  if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

void MainThread::RemoveSource(Source* s) { std::erase(Q().sources, s); }

void MainThread::RunPending(double now) {
  if (!Q().bound.load(std::memory_order_acquire)) BindToCurrentThread();
  // Sources go before the queue is taken, so what they post runs this frame. The loop walks a copy
  // because CatchUp may change the list.
  for (Source* s : std::vector<Source*>(Q().sources)) s->CatchUp(now);
  // Callbacks run after the lock is released: the mutex isn't recursive, so a callback that calls
  // Post would otherwise deadlock.
  std::vector<std::function<void()>> run;
  {
    std::lock_guard lock(Q().mutex);
    run.swap(Q().pending);
  }
  for (auto& fn : run) fn();
}

std::size_t MainThread::pendingCount() {
  std::lock_guard lock(Q().mutex);
  return Q().pending.size();
}

void MainThread::BindToCurrentThread() {
  std::lock_guard lock(Q().mutex);
  Q().mainId = std::this_thread::get_id();
  Q().bound.store(true, std::memory_order_release);
}

bool MainThread::IsMainThread() {
  if (!Q().bound.load(std::memory_order_acquire)) return true;  // nothing has run frames yet
  std::lock_guard lock(Q().mutex);
  return Q().mainId == std::this_thread::get_id();
}

void MainThread::Clear() {
  std::lock_guard lock(Q().mutex);
  Q().pending.clear();
}

}  // namespace engine
