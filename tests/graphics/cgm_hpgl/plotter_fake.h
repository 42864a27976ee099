// A fake pen plotter on a pseudo-terminal: the driver opens the terminal
// side as its serial line; a thread on the controlling side reads what the
// driver writes and answers its queries from a script.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvel::plottest {

class FakePlotter {
 public:
  // REPLIES: per query (as the driver writes it) the reply lines in order;
  // the last one repeats. A query without replies is never answered.
  explicit FakePlotter(std::map<std::string, std::vector<std::string>> replies) : replies_(std::move(replies)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
      const char* name = ptsname(master_);
      if (name != nullptr) line_ = name;
    }
    // Holding the terminal side open keeps the line up until the driver
    // opens it.
    if (!line_.empty()) hold_ = ::open(line_.c_str(), O_RDWR | O_NOCTTY);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakePlotter() {
    stop_ = true;
    thread_.join();
    if (hold_ >= 0) ::close(hold_);
    if (master_ >= 0) ::close(master_);
  }
  const std::string& Line() const { return line_; }
  // Everything the driver wrote so far.
  std::string Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  // Whether TEXT arrives within two seconds.
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (Received().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // How often QUERY was answered.
  int Answered(const std::string& query) {
    std::lock_guard<std::mutex> lock(mutex_);
    return answered_[query];
  }

 private:
  void Serve() {
    std::size_t scanned = 0;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0) continue;
      char chunk[256];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(chunk, static_cast<std::size_t>(n));
      for (;;) {
        std::size_t best = std::string::npos;
        std::string query;
        for (const auto& [q, r] : replies_) {
          const std::size_t at = received_.find(q, scanned);
          if (at != std::string::npos && at < best) best = at, query = q;
        }
        if (best == std::string::npos) break;
        scanned = best + query.size();
        const std::vector<std::string>& lines = replies_[query];
        if (lines.empty()) continue;
        const int k = answered_[query]++;
        const std::string reply = lines[std::min<std::size_t>(static_cast<std::size_t>(k), lines.size() - 1)] + "\r\n";
        if (::write(master_, reply.data(), reply.size()) < 0) break;
      }
    }
  }

  std::map<std::string, std::vector<std::string>> replies_;
  int master_ = -1, hold_ = -1;
  std::string line_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  std::map<std::string, int> answered_;
};

}  // namespace korvel::plottest
