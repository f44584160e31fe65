// Web client: curl easy handles in one multi handle, driven by Poll; nothing runs on other threads.
#include "engine/net/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace qb {
namespace detail {

// Owned by the client through a shared_ptr, while requests in flight hold a weak_ptr to it, so
// neither keeps the other alive in a cycle. The active map holds a reference to each running
// request, so the buffers curl writes into survive even if the caller drops its pointer.
struct WebClientState {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, WebRequestPtr> active;
    std::vector<WebRequestPtr> failedAtStart;  // completed at the next Poll, like any other result

    // Takes the request's transfer out of the multi handle; the request stays as it is.
    void Detach(WebRequest& req) {
        // Null for a request that never started or is already detached, which makes a second call
        // harmless.
        auto* easy = static_cast<CURL*>(req.handle_);
        if (!easy) return;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        req.handle_ = nullptr;
        req.client_.reset();
        active.erase(easy);  // may drop the client's reference; callers hold their own
    }
};

}  // namespace detail

namespace {

// Runs once per process, however many clients are made. A failure is logged and not tried again.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) Log::Error(std::string("WebClient: curl_global_init failed: ") + curl_easy_strerror(rc));
    });
}

// Receives the body in pieces. Returning fewer bytes than were given makes curl stop with
// CURLE_WRITE_ERROR, which Poll reports as a response that is too large. The count is taken on
// what arrives here, so it also covers a body with no announced length.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<unsigned char>*>(user);
    size_t n = size * count;
    if (body->size() + n > WebClient::kMaxBodyBytes) return 0;  // curl ends the transfer with a write error
    body->insert(body->end(), data, data + n);
    return n;
}

std::string Trim(std::string s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Called by curl for one header line at a time, including the status line and the blank line that
// ends the headers. The blank line has no colon and is skipped, but n is still returned because
// any other count would end the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    size_t n = size * count;
    std::string line = Trim(std::string(data, n));
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line starts a new response (after a redirect or a 100 Continue).
        headers->clear();
        (*headers)["STATUS"] = line;
    } else if (size_t colon = line.find(':'); colon != std::string::npos && colon > 0) {
        // Split at the first colon, so a value such as "10:30:00" keeps its own colons.
        std::string name = line.substr(0, colon);
        std::string value = Trim(line.substr(colon + 1));
        auto [it, inserted] = headers->emplace(name, value);
        if (!inserted) it->second += ", " + value;  // repeated headers combine as HTTP defines
    }
    return n;
}

}  // namespace

void WebRequest::OnComplete(std::function<void(const WebResponse&)> fn) {
    if (!fn) return;
    // A late callback runs at once inside this call, without the exception guard of Finish, so
    // what it throws reaches the caller.
    if (response_.done) {
        // Aborted requests promise never to call back.
        if (response_.error != "aborted") fn(response_);
        return;
    }
    callbacks_.push_back(std::move(fn));
}

void WebRequest::Abort() {
    if (response_.done) return;
    // Detach drops the client's reference, which may be the last one; without self the lines below
    // could touch a destroyed request.
    auto self = shared_from_this();
    if (auto state = client_.lock()) state->Detach(*this);
    // Poll may already have collected this request without finishing it yet. With the list empty,
    // the Finish that follows calls nobody and leaves the error as "aborted".
    callbacks_.clear();
    response_ = WebResponse{};
    response_.done = true;
    response_.error = "aborted";
}

void WebRequest::Finish() {
    // Set before the callbacks run, so one that calls OnComplete on the same request is served at
    // once, and one that calls Abort changes nothing.
    response_.done = true;
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& fn : callbacks) {
        // Guarded one by one, so a callback that throws is logged and the rest still run.
        try {
            fn(response_);
        } catch (const std::exception& e) { Log::Exception(e.what()); } catch (...) {
            Log::Exception("unknown exception in a web request callback for " + url_);
        }
    }
}

WebClient::WebClient() : state_(std::make_shared<detail::WebClientState>()) {
    GlobalInit();
    state_->multi = curl_multi_init();
    if (!state_->multi) Log::Error("WebClient: curl_multi_init failed; web requests will fail");
}

WebClient::~WebClient() {
    std::vector<WebRequestPtr> open = std::move(state_->failedAtStart);
    // Copied out first because Detach erases from active, which would upset a loop over it. The
    // copies also keep the requests alive until they are marked aborted.
    for (auto& [easy, req] : state_->active) open.push_back(req);
    for (auto& req : open) {
        state_->Detach(*req);
        req->callbacks_.clear();
        req->response_ = WebResponse{};
        req->response_.done = true;
        req->response_.error = "aborted";
    }
    // Comes after the loop because the easy handles must leave the multi handle before it is
    // cleaned up.
    if (state_->multi) curl_multi_cleanup(state_->multi);
    state_->multi = nullptr;
}

WebRequestPtr WebClient::Get(const std::string& url, double timeoutSeconds) {
    WebRequestPtr req(new WebRequest(url));
    // Leaves done false and queues the request for the next Poll, so a callback added after Get
    // returns still runs from there, as it does for a transfer that fails later.
    auto failStart = [&](const std::string& why) {
        req->response_.error = "cannot start request: " + why;
        state_->failedAtStart.push_back(req);
        return req;
    };
    if (!state_->multi) return failStart("no transfer engine");
    CURL* easy = curl_easy_init();
    if (!easy) return failStart("curl_easy_init failed");

    // Curl keeps the pointer to this buffer, so it is sized once here, lives in the request and
    // must not be resized while the transfer runs.
    req->errorBuffer_.assign(CURL_ERROR_SIZE, '\0');
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req->errorBuffer_.data());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Addresses come from settings and the online configuration: plain web only, peers verified.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Only the checked address is fetched: a redirect could lead anywhere, so it ends the request.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quizbox/1.0");
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    if (timeoutSeconds > 0) {
        // Rounds to milliseconds but never down to 0, which curl takes as no time-out: 2.5 s gives
        // 2500, and 0.0002 s gives 1 instead of 0.
        long ms = std::max(1L, std::lround(timeoutSeconds * 1000.0));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    // Curl writes straight into the response, so a transfer must be detached before its response
    // is replaced, as Abort and the destructor do.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &req->response_.body);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &req->response_.headers);

    CURLMcode mc = curl_multi_add_handle(state_->multi, easy);
    if (mc != CURLM_OK) {
        curl_easy_cleanup(easy);
        return failStart(curl_multi_strerror(mc));
    }
    // Set only once the multi handle has accepted the transfer, so a request that failed to start
    // has nothing to detach.
    req->handle_ = easy;
    req->client_ = state_;
    state_->active.emplace(easy, req);
    return req;
}

void WebClient::Poll() {
    // Taken before anything else, so a request that fails to start inside a callback below waits
    // for the next Poll.
    std::vector<WebRequestPtr> finished = std::move(state_->failedAtStart);
    state_->failedAtStart.clear();

    if (state_->multi && !state_->active.empty()) {
        int running = 0;
        curl_multi_perform(state_->multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(state_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Read before Detach, since the message does not outlive the removal of its handle.
            CURLcode rc = msg->data.result;
            auto it = state_->active.find(easy);
            if (it == state_->active.end()) continue;
            // A copy, not a reference into the map: Detach erases that entry while the request is
            // still needed.
            WebRequestPtr req = it->second;
            WebResponse& r = req->response_;

            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            // CURLE_OK means an HTTP answer came, not that it was a good one: a 404 keeps its
            // code, headers and body, with ok false and the error "HTTP 404". Redirects are not
            // followed, so a 301 ends the same way.
            if (rc == CURLE_OK) {
                r.responseCode = code;
                r.ok = code >= 200 && code <= 299;
                if (!r.ok) r.error = "HTTP " + std::to_string(code);
            } else {
                // No usable answer: whatever arrived before the failure is dropped.
                r.responseCode = 0;
                r.headers.clear();
                r.body.clear();
                if (rc == CURLE_OPERATION_TIMEDOUT) {
                    r.timedOut = true;
                    r.error = "timeout";
                } else if (rc == CURLE_WRITE_ERROR || rc == CURLE_FILESIZE_EXCEEDED) {
                    r.error = "response larger than " + std::to_string(kMaxBodyBytes) + " bytes";
                } else {
                    const char* detail = req->errorBuffer_.data();
                    // The buffer starts zeroed, so an empty first character means curl wrote no
                    // details and its general text for the code is used.
                    r.error = detail[0] ? detail : curl_easy_strerror(rc);
                }
            }
            state_->Detach(*req);
            finished.push_back(std::move(req));
        }
    }
    // Callbacks run last, so one may start new requests or abort others safely.
    for (auto& req : finished) req->Finish();
}

// Counts requests that failed to start as well, so a loop that polls while Busy also delivers
// their callbacks.
bool WebClient::Busy() const { return !state_->active.empty() || !state_->failedAtStart.empty(); }

// Blocks the calling thread but completes nothing; Poll must follow to finish transfers and run
// callbacks.
void WebClient::WaitForActivity(int ms) {
    if (!state_->multi || ms <= 0) return;
    curl_multi_poll(state_->multi, nullptr, 0, ms, nullptr);
}

}  // namespace qb
