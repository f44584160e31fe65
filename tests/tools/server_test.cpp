// qb_content_server on loopback: what it serves, what it refuses, and its failure modes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <httplib.h>

#include "ToolTestUtil.h"

namespace fs = std::filesystem;

namespace {

// Starts the server on a free port and learns the port from its first line.
struct Server {
  // A start that fails or prints a different first line leaves port at 0, which is why the tests
  // assert s.port > 0 before they make a request. std::stoi stops at the first non-digit, so text
  // after the number does no harm.
  explicit Server(std::vector<std::string> extra) : child(Args(std::move(extra))) {
    std::string line = child.ReadLine(10);
    const std::string prefix = "listening on http://127.0.0.1:";
    if (line.starts_with(prefix)) port = std::stoi(line.substr(prefix.size()));
  }
  // The test's own options follow the fixed "--port 0", which asks the system for a free port, so
  // tests running side by side do not collide.
  static std::vector<std::string> Args(std::vector<std::string> extra) {
    std::vector<std::string> a = {QB_SERVER_EXE, "--port", "0"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", port);
    // Five seconds is well above the 1.2 s delay used below, so a slow answer is still read while
    // a server that hangs ends the test.
    c.set_read_timeout(5, 0);
    return c;
  }
  qbtest::Child child;
  int port = 0;
};

// Sends one raw request line, as written, so no client library tidies the path first.
std::string RawStatusLine(int port, const std::string& target) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  // A refused connection gives an empty string. That holds neither " 404" nor " 400", so the
  // caller's expectation fails instead of passing by accident.
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return "";
  }
  // "Connection: close" matters: the loop below reads until the peer closes, and on a kept-alive
  // connection it would go on waiting.
  std::string req = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  send(fd, req.data(), req.size(), 0);
  std::string resp;
  char buf[4096];
  ssize_t n;
  while ((n = recv(fd, buf, sizeof buf, 0)) > 0) resp.append(buf, static_cast<std::size_t>(n));
  close(fd);
  // The whole response is searched for the marker but just the status line is returned, so a
  // leaked file shows as, for example, "HTTP/1.1 200 OK LEAKED".
  return resp.substr(0, resp.find("\r\n")) + (resp.find("SECRET") != std::string::npos ? " LEAKED" : "");
}

class ContentServer : public ::testing::Test {
 protected:
  // The two secret files lie beside root, one level up, so a single ".." that gets through reaches
  // them.
  void SetUp() override {
    root = tmp.path() / "root";
    qbtest::WriteFile(root / "trivia.json", "{\"play_coins\": 15}\n");
    qbtest::WriteFile(root / "pictures" / "sample_1.jpg", "\xFF\xD8\xFF\xE0 jpeg bytes");
    qbtest::WriteFile(tmp.path() / "secret.jpg", "SECRET");
    qbtest::WriteFile(tmp.path() / "secret.json", "SECRET");
  }
  qbtest::TempDir tmp;
  fs::path root;
};

TEST_F(ContentServer, ServesConfigurationAndPicturesOnly) {
  Server s({"--root", root.string()});
  ASSERT_GT(s.port, 0);
  auto c = s.Client();

  auto cfg = c.Get("/trivia.json");
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->status, 200);
  EXPECT_EQ(cfg->body, "{\"play_coins\": 15}\n");
  EXPECT_EQ(cfg->get_header_value("Content-Type"), "application/json");

  auto pic = c.Get("/trivia/sample_1.jpg");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->status, 200);
  EXPECT_EQ(pic->body, "\xFF\xD8\xFF\xE0 jpeg bytes");
  EXPECT_EQ(pic->get_header_value("Content-Type"), "image/jpeg");

  // /pictures/sample_1.jpg exists on disk under root but must still give 404: pictures are
  // reachable by their /trivia/ address, not by their folder.
  for (const char* path :
       {"/trivia/missing.jpg", "/trivia/sample_1.png", "/pictures/sample_1.jpg", "/", "/other.json"}) {
    auto r = c.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
  }
  // Ways out of the root, spelled as a client might send them.
  for (const char* target :
       {"/trivia/../secret.jpg", "/trivia/..%2Fsecret.jpg", "/trivia/..%2F..%2Fsecret.jpg", "/trivia/%2E%2E/secret.jpg",
        "/trivia/....jpg", "/../secret.json", "/trivia/sample_1.jpg%00.jpg"}) {
    std::string status = RawStatusLine(s.port, target);
    EXPECT_TRUE(status.find(" 404") != std::string::npos || status.find(" 400") != std::string::npos)
        << target << " -> " << status;
    EXPECT_EQ(status.find("LEAKED"), std::string::npos) << target;
  }
}

TEST_F(ContentServer, DelayHoldsTheAnswer) {
  Server s({"--root", root.string(), "--delay", "1.2"});
  ASSERT_GT(s.port, 0);
  auto c = s.Client();
  // The clock starts after the port is known, so process start-up is not counted. The bound of 1.1
  // s leaves 0.1 s of slack under the 1.2 s delay.
  auto start = std::chrono::steady_clock::now();
  auto r = c.Get("/trivia.json");
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_GE(took, 1.1);

  // A client with a shorter time-out than the delay gives up, as the game does after 3 s.
  httplib::Client impatient("127.0.0.1", s.port);
  // The second argument is in microseconds: 0.3 s, a quarter of the delay.
  impatient.set_read_timeout(0, 300000);
  EXPECT_FALSE(impatient.Get("/trivia.json"));
}

TEST_F(ContentServer, StatusAnswersEveryRequestWithThatCode) {
  Server s({"--root", root.string(), "--status", "503"});
  ASSERT_GT(s.port, 0);
  auto c = s.Client();
  for (const char* path : {"/trivia.json", "/trivia/sample_1.jpg"}) {
    auto r = c.Get(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 503) << path;
    EXPECT_FALSE(r->body.empty());
    // The error body must have some text, but not the configuration that the path would normally
    // give.
    EXPECT_EQ(r->body.find("play_coins"), std::string::npos);
  }
}

TEST_F(ContentServer, FailHangsUpWithoutAnswer) {
  Server s({"--root", root.string(), "--fail"});
  ASSERT_GT(s.port, 0);
  auto c = s.Client();
  auto r = c.Get("/trivia.json");
  EXPECT_FALSE(r);
  // Error::Connection would mean that the TCP connection itself failed, which a server that is not
  // running would also cause.
  EXPECT_NE(r.error(), httplib::Error::Connection) << "it must accept, then close";
}

// Three kinds of bad usage share exit code 2: no --root, a port that is not a number, and a status
// outside the HTTP range.
TEST(ContentServerArgs, RefusesBadUsage) {
  EXPECT_EQ(qbtest::Run({QB_SERVER_EXE, "--port", "0"}).exitCode, 2);
  EXPECT_EQ(qbtest::Run({QB_SERVER_EXE, "--root", "/tmp", "--port", "x"}).exitCode, 2);
  EXPECT_EQ(qbtest::Run({QB_SERVER_EXE, "--root", "/tmp", "--port", "0", "--status", "42"}).exitCode, 2);
}

// The sample host in content/server works as shipped: a parseable configuration, small JPEGs.
TEST(ContentServerSample, ServesTheCommittedSample) {
  fs::path sample = fs::path(QB_CONTENT_SOURCE_DIR) / "server";
  Server s({"--root", sample.string()});
  ASSERT_GT(s.port, 0);
  auto c = s.Client();
  auto cfg = c.Get("/trivia.json");
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->status, 200);
  // Counted so that an empty pictures folder fails the test rather than skipping the loop
  // unnoticed.
  int pictures = 0;
  for (const auto& e : fs::directory_iterator(sample / "pictures")) {
    if (e.path().extension() != ".jpg") continue;
    ++pictures;
    // The file name on disk, without its folder, is the name under /trivia/.
    auto r = c.Get("/trivia/" + e.path().stem().string() + ".jpg");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_TRUE(r->body.starts_with("\xFF\xD8\xFF")) << e.path();
    EXPECT_LT(r->body.size(), 30u * 1024) << e.path();
  }
  EXPECT_GE(pictures, 1);
}

}  // namespace
