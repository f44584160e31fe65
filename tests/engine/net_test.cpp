// Web client tests against a real HTTP server on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/WebClient.h"

using namespace std::chrono_literals;
using qb::WebClient;
using qb::WebRequestPtr;
using qb::WebResponse;

namespace {

// Runs a WebClient against an HTTP server on its own thread and checks what each finished response
// holds. SetUp registers the routes, binds a loopback port and waits until the server runs. The
// tests then start requests and drive them by calling Poll from the test thread, mostly through
// Fetch. The mutex, condition variable and flag are shared with the /slow handler, which TearDown
// has to release before it joins the server thread.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Quiz", "42");
            res.set_content("hello world", "text/plain");
        });
        // The captured digits become the status, so /status/404 answers 404. stoi cannot fail on
        // the pattern's digits unless the number is too large.
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server_.Get("/to-file",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The predicate keeps a spurious wakeup from answering early, and the 5 s cap frees
            // the handler even if nobody releases it.
            cv_.wait_for(lock, 5s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // This pause makes it measurable whether requests overlap; SeveralRequestsAtOnce bases
            // its time limit on it.
            std::this_thread::sleep_for(150ms);
            res.set_content("echo " + req.get_param_value("n"), "text/plain");
        });
        // One answer a connection, so a reused connection cannot race the server closing it (seen
        // once on a loaded machine as a stray "HTTP/0.9" answer in the redirect loop).
        server_.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so port_ is settled before Url or the server
        // thread reads it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind blocks for as long as the server runs, hence the thread. The wait that
        // follows keeps tests from sending requests too early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        {
            // The flag changes under the lock, so a handler that has just checked it and is about
            // to wait cannot miss the notification.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
        server_.stop();
        // The thread was never started if SetUp gave up on the port, and joining it then would
        // throw.
        if (thread_.joinable()) thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Polls the way a frame loop would, until every request is done or the deadline passes.
    static void PollUntilDone(WebClient& client, const std::vector<WebRequestPtr>& reqs, std::chrono::seconds limit) {
        // The deadline turns a request that never finishes into a failed expectation instead of a
        // hanging test run.
        auto end = std::chrono::steady_clock::now() + limit;
        auto allDone = [&] {
            for (auto& r : reqs)
                if (!r->IsDone()) return false;
            return true;
        };
        while (!allDone() && std::chrono::steady_clock::now() < end) {
            client.Poll();
            std::this_thread::sleep_for(2ms);
        }
        client.Poll();
    }
    // The 10 s limit is longer than the timeouts the tests pass in, so a request should end by its
    // own timeout before polling gives up. The response is returned by value and stays valid after
    // the request is gone.
    static WebResponse Fetch(WebClient& client, const WebRequestPtr& req) {
        PollUntilDone(client, {req}, 10s);
        EXPECT_TRUE(req->IsDone()) << req->Url();
        return req->Response();
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

// Finds a port with no listener: it binds a socket, asks which port the system chose, and closes
// it without ever listening. A connection to that port is then refused.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the address leaves the port at 0, which asks the system to choose one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace

TEST_F(NetTest, AnswersAndErrors) {
    struct Case {
        std::string path;
        bool ok;
        long code;
        std::string error;  // exact, or a fragment when partial
        bool partial;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/hello", true, 200, "", false, "hello world"},
        {"/status/404", false, 404, "HTTP 404", false, "status body"},
        {"/status/500", false, 500, "HTTP 500", false, "status body"},
        {"/status/204", true, 204, "", false, ""},
        // Redirects are never followed: their target was never checked as the address was.
        {"/redirect", false, 302, "HTTP 302", false, ""},
        {"/loop", false, 302, "HTTP 302", false, ""},
        {"/to-file", false, 302, "HTTP 302", false, ""},
    };
    WebClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto req = client.Get(Url(c.path), 5.0);
        const WebResponse r = Fetch(client, req);
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.responseCode, c.code);
        EXPECT_FALSE(r.timedOut);
        if (c.partial) EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        else EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.Text(), c.body);
        if (c.code != 0) {
            // rfind with position 0 can match only at the start, so this is a prefix test: for
            // code 404 the line must begin with "HTTP/1.1 404 ".
            EXPECT_EQ(r.headers.at("STATUS").rfind("HTTP/1.1 " + std::to_string(c.code) + " ", 0), 0u)
                << r.headers.at("STATUS");
            // The status line is kept without its line ending.
            EXPECT_EQ(r.headers.at("STATUS").find_first_of("\r\n"), std::string::npos);
        }
    }
}

TEST_F(NetTest, HeadersAreThoseOfTheFinalAnswer) {
    WebClient client;
    for (const char* path : {"/hello"}) {
        SCOPED_TRACE(path);
        const WebResponse r = Fetch(client, client.Get(Url(path), 5.0));
        EXPECT_EQ(r.headers.at("STATUS"), "HTTP/1.1 200 OK");
        EXPECT_EQ(r.headers.at("X-Quiz"), "42");
        EXPECT_EQ(r.headers.at("Content-Type"), "text/plain");
        EXPECT_EQ(r.headers.count("Location"), 0u);
    }
}

// A refused address still gives a request that completes, with code 0 and an error text, so
// callers need no separate path for it.
TEST_F(NetTest, OnlyWebAddressesAreFetched) {
    WebClient client;
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "not a url"}) {
        SCOPED_TRACE(url);
        const WebResponse r = Fetch(client, client.Get(url, 5.0));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.responseCode, 0);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.body.empty());
    }
}

// The /slow handler holds its answer for up to 5 s, so a result after about 0.3 s can only come
// from the client's timeout. The lower bound allows 50 ms of slack, and the upper bound catches a
// client that waits for the server.
TEST_F(NetTest, SlowServerTimesOut) {
    WebClient client;
    auto start = std::chrono::steady_clock::now();
    const WebResponse r = Fetch(client, client.Get(Url("/slow"), 0.3));
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.responseCode, 0);
    EXPECT_EQ(r.error, "timeout");
    EXPECT_GE(elapsed, 250ms);
    EXPECT_LT(elapsed, 2s);
}

// Code 0 is shared with timeouts, so timedOut and the error text are what tell the two failures
// apart.
TEST_F(NetTest, RefusedConnection) {
    WebClient client;
    const WebResponse r = Fetch(client, client.Get("http://127.0.0.1:" + std::to_string(FreePort()) + "/", 5.0));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.responseCode, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_NE(r.error, "timeout");
}

// Requests run side by side, and each callback runs once, on the polling thread, after its
// response is complete.
TEST_F(NetTest, SeveralRequestsAtOnce) {
    WebClient client;
    const int n = 6;
    std::vector<WebRequestPtr> reqs;
    std::vector<int> calls(n, 0);
    const auto me = std::this_thread::get_id();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        reqs.push_back(client.Get(Url("/echo?n=" + std::to_string(i)), 5.0));
        // The index is captured by value because the loop variable has moved on by the time the
        // callback runs from Poll.
        reqs.back()->OnComplete([&, i](const WebResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), me);
            EXPECT_TRUE(r.done);
            EXPECT_EQ(r.Text(), "echo " + std::to_string(i));
            ++calls[i];
        });
    }
    // The requests count as busy from Get onwards, before the first Poll.
    EXPECT_TRUE(client.Busy());
    PollUntilDone(client, reqs, 10s);
    auto elapsed = std::chrono::steady_clock::now() - start;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(reqs[i]->Response().ok) << i << ": " << reqs[i]->Response().error;
        EXPECT_EQ(calls[i], 1) << i;
    }
    EXPECT_FALSE(client.Busy());
    // Six requests in a row would need at least 900 ms. The limit is 150 * 6 * 2 / 3 = 600 ms,
    // which leaves slack over the 150 ms of a fully parallel run.
    EXPECT_LT(elapsed, 150ms * n * 2 / 3) << "requests ran one after another";

    // A callback added after completion runs at once.
    int late = 0;
    reqs[0]->OnComplete([&](const WebResponse&) { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(NetTest, AbortedRequestsNeverCallBack) {
    WebClient client;
    // A timeout of 0 must not expire at once: the request has to be pending still after the
    // polling below, or its error would not be "aborted".
    auto req = client.Get(Url("/slow"), 0);
    bool called = false;
    req->OnComplete([&](const WebResponse&) { called = true; });
    for (int i = 0; i < 10; ++i) {
        client.Poll();
        std::this_thread::sleep_for(5ms);
    }
    req->Abort();
    // Abort takes effect immediately, so its results are checked before the next Poll.
    EXPECT_TRUE(req->IsDone());
    EXPECT_EQ(req->Response().error, "aborted");
    EXPECT_FALSE(client.Busy());
    // One more poll gives a wrongly queued callback its chance to run.
    client.Poll();
    EXPECT_FALSE(called);

    // A request may outlive its client: it ends aborted and stays safe to use.
    WebRequestPtr orphan;
    {
        WebClient other;
        // orphan shares ownership of the request, which therefore outlives the client destroyed at
        // the end of this block.
        orphan = other.Get(Url("/slow"), 0);
        orphan->OnComplete([&](const WebResponse&) { called = true; });
        other.Poll();
    }
    EXPECT_TRUE(orphan->IsDone());
    EXPECT_EQ(orphan->Response().error, "aborted");
    // Aborting a request that has already ended must change nothing.
    orphan->Abort();
    EXPECT_FALSE(called);
}
