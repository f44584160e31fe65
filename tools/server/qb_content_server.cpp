// qb_content_server: a stand-in for the configuration and picture hosts, for local testing.
//   qb_content_server --root DIR --port N [--host 127.0.0.1] [--delay SECONDS] [--status CODE] [--fail]
// Serves DIR/trivia.json at /trivia.json and DIR/pictures/<name>.jpg at /trivia/<name>.jpg.
//   --delay   wait this long before answering (or, with --fail, before hanging up)
//   --status  answer every request with this status and a short body
//   --fail    accept the connection, read the request, close without answering
// Prints "listening on http://HOST:PORT" once it accepts connections (port 0 picks a free one).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "tools/common/Content.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path root;
  std::string host = "127.0.0.1";
  int port = -1;
  double delay = 0;
  int status = 0;
  bool fail = false;
};

std::atomic<bool> gStop{false};
std::mutex gLogMutex;

void Log(const std::string& line) {
  std::lock_guard<std::mutex> lock(gLogMutex);
  std::cout << line << std::endl;
}

int Usage() {
  std::cerr << "usage: qb_content_server --root DIR --port N [--host 127.0.0.1] [--delay SECONDS] "
               "[--status CODE] [--fail]\n";
  return 2;
}

void Delay(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Only plain names: no separators, so no way out of the pictures folder.
bool IsServableName(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
  return true;
}

// --fail: a bare socket that takes each request and hangs up, which an HTTP library cannot do.
int RunHangUpServer(const Options& o) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return perror("socket"), 1;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(o.port));
  if (::inet_pton(AF_INET, o.host.c_str(), &addr.sin_addr) != 1) {
    std::cerr << "qb_content_server: --host must be an IPv4 address with --fail\n";
    return 2;
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(fd, 16) < 0) {
    perror("bind");
    return 1;
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  Log("listening on http://" + o.host + ":" + std::to_string(ntohs(addr.sin_port)));
  while (!gStop) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    int c = ::accept(fd, nullptr, nullptr);
    if (c < 0) continue;
    std::thread([c, delay = o.delay] {
      // Read the request head (or give up after a second), then close without a byte back.
      std::string head;
      char buf[2048];
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
      }
      Delay(delay);
      Log(head.substr(0, head.find("\r\n")) + " -> closed without answer");
      ::close(c);
    }).detach();
  }
  ::close(fd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    try {
      if (a == "--root" && hasValue) o.root = argv[++i];
      else if (a == "--port" && hasValue) o.port = std::stoi(argv[++i]);
      else if (a == "--host" && hasValue) o.host = argv[++i];
      else if (a == "--delay" && hasValue) o.delay = std::stod(argv[++i]);
      else if (a == "--status" && hasValue) o.status = std::stoi(argv[++i]);
      else if (a == "--fail") o.fail = true;
      else return Usage();
    } catch (const std::exception&) { return Usage(); }
  }
  if (o.root.empty() || o.port < 0 || o.port > 65535 || o.delay < 0 || (o.status && (o.status < 100 || o.status > 599)))
    return Usage();

  // SIGINT/SIGTERM are taken by a watcher thread, which stops the server cleanly.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  std::thread watcher([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    gStop = true;
    server.stop();
  });
  watcher.detach();

  if (o.fail) return RunHangUpServer(o);

  auto serveFile = [&](const fs::path& file, const char* type, httplib::Response& res) {
    auto bytes = qbtools::ReadFile(file);
    if (!bytes) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    res.status = 200;
    res.set_content(*bytes, type);
  };

  server.set_pre_routing_handler([&](const httplib::Request&, httplib::Response& res) {
    Delay(o.delay);
    if (o.status) {
      res.status = o.status;
      res.set_content("status " + std::to_string(o.status) + " from qb_content_server\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.Get("/trivia.json", [&](const httplib::Request&, httplib::Response& res) {
    serveFile(o.root / "trivia.json", "application/json", res);
  });
  server.Get(R"(/trivia/([^/]+)\.jpg)", [&](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1];
    if (!IsServableName(name)) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    serveFile(o.root / "pictures" / (name + ".jpg"), "image/jpeg", res);
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content("status " + std::to_string(res.status) + "\n", "text/plain");
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    Log(req.method + " " + req.path + " -> " + std::to_string(res.status));
  });

  int port = o.port;
  if (port == 0) {
    port = server.bind_to_any_port(o.host);
    if (port < 0) {
      std::cerr << "qb_content_server: cannot bind " << o.host << "\n";
      return 1;
    }
  } else if (!server.bind_to_port(o.host, port)) {
    std::cerr << "qb_content_server: cannot bind " << o.host << ":" << port << "\n";
    return 1;
  }
  Log("listening on http://" + o.host + ":" + std::to_string(port));
  server.listen_after_bind();
  return 0;
}
