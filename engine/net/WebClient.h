// Asynchronous HTTP GET over libcurl, polled once a frame on the main thread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qb {

struct WebResponse {
    bool done = false;      // finished, successfully or not
    bool ok = false;        // transport succeeded and the code is 200..299
    long responseCode = 0;  // 0 when no HTTP answer came (refused, time-out, transport error)
    std::string error;      // "" when ok; "timeout", "HTTP 404", or the transport's own text
    bool timedOut = false;
    std::map<std::string, std::string> headers;  // names as sent, plus "STATUS" = the status line
    std::vector<unsigned char> body;
    std::string Text() const { return std::string(body.begin(), body.end()); }
};

class WebClient;
class WebRequest;
using WebRequestPtr = std::shared_ptr<WebRequest>;
namespace detail {
struct WebClientState;
}

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    bool IsDone() const { return response_.done; }
    const WebResponse& Response() const { return response_; }
    // Runs fn on the main thread when the request finishes (from WebClient::Poll), or at once if
    // it already has.
    void OnComplete(std::function<void(const WebResponse&)> fn);
    // Stops the transfer; the request ends with error "aborted" and its callbacks never run.
    void Abort();
    const std::string& Url() const { return url_; }

private:
    friend class WebClient;
    friend struct detail::WebClientState;
    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    void Finish();  // marks done and runs the callbacks

    std::string url_;
    WebResponse response_;
    std::vector<std::function<void(const WebResponse&)>> callbacks_;
    std::weak_ptr<detail::WebClientState> client_;  // set while the transfer runs
    void* handle_ = nullptr;                        // the curl easy handle while in flight
    std::vector<char> errorBuffer_;
};

class WebClient {
public:
    WebClient();
    ~WebClient();  // aborts whatever is still in flight
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // timeoutSeconds <= 0: no time-out. Never fails synchronously; problems show in the response.
    WebRequestPtr Get(const std::string& url, double timeoutSeconds);
    // Non-blocking: moves transfers on, completes finished ones and runs their callbacks.
    void Poll();
    bool Busy() const;
    // Sleeps until a transfer has something to do or ms pass.
    void WaitForActivity(int ms);

    // A response bigger than this fails instead of filling memory.
    static constexpr size_t kMaxBodyBytes = 64u << 20;

private:
    std::shared_ptr<detail::WebClientState> state_;
};

}  // namespace qb
