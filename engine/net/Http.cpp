/*
 * Runs HTTP GETs on one worker thread through libcurl's multi interface. get() queues a request
 * under the mutex and wakes the worker; run() drains the queue, begin() sets up a transfer,
 * onBody() gathers its bytes and end() judges the outcome. finish() then publishes the result, on
 * a decoder job when a picture arrived whole, otherwise mostly on the worker itself. Callers share
 * the queue and the stopping flag with the worker, so those two need the mutex, while the
 * transfers do not.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/ImageDecode.h"
#include "engine/net/JobThread.h"

namespace engine {

// Writes the result fields first and done_ last: the release store pairs with the acquire load in
// done(), so a thread that sees true also sees the finished fields.
void HttpRequest::finish(long status, std::string error, std::vector<std::uint8_t> body) {
    status_ = status;
    if (error.empty() && kind_ == Kind::Image) {
        // decodeImage puts its reason into error, so a picture that fails here takes the else
        // branch below, just like a failed transfer.
        if (auto texture = decodeImage(body, error)) texture_ = std::make_shared<const Texture>(std::move(*texture));
    }
    if (error.empty()) {
        if (kind_ == Kind::Text) text_.assign(body.begin(), body.end());
        if (kind_ == Kind::Bytes) bytes_ = std::move(body);
    } else {
        error_ = url_ + ": " + error;
    }
    done_.store(true, std::memory_order_release);
}

struct HttpClient::Impl {
    struct Transfer {
        std::shared_ptr<HttpRequest> request;
        CURL* easy = nullptr;
        std::vector<std::uint8_t> body;
        bool overCap = false;
        char curlError[CURL_ERROR_SIZE] = {};
    };

    std::mutex mutex;
    std::deque<std::shared_ptr<HttpRequest>> queued;  // guarded by mutex
    bool stopping = false;                            // guarded by mutex
    CURLM* multi = nullptr;
    std::map<CURL*, Transfer> transfers;  // worker thread only
    // Pictures are decoded here, so the worker goes on reading every other transfer meanwhile. Declared
    // before the worker: it outlives the thread that posts to it.
    JobThread decoder;
    std::thread worker;

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // Counted here, whatever the server claimed its length would be.
        if (t->body.size() + n > t->request->limits_.maxBytes) {
            // Returning anything but n makes curl fail with a write error; the flag lets end()
            // name the limit instead. A body of exactly maxBytes still passes.
            t->overCap = true;
            return 0;  // aborts the transfer
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    void begin(std::shared_ptr<HttpRequest> request) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            request->finish(0, "cannot start a transfer", {});
            return;
        }
        // A map keeps its nodes in place, so the pointers to t and its error buffer handed to curl
        // below stay valid while other transfers come and go.
        Transfer& t = transfers[easy];
        t.request = std::move(request);
        t.easy = easy;
        const HttpLimits& l = t.request->limits_;
        curl_easy_setopt(easy, CURLOPT_URL, t.request->url_.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, l.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, l.lowSpeedBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, l.lowSpeedSeconds);
        // Refuses early when the server declares a length over the cap; onBody() catches replies
        // that declare none or a false one.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBytes));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "vextral");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.curlError);
        curl_multi_add_handle(multi, easy);
    }

    void end(CURL* easy, CURLcode result) {
        auto it = transfers.find(easy);
        if (it == transfers.end()) return;
        Transfer& t = it->second;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        if (t.overCap || result == CURLE_FILESIZE_EXCEEDED)
            error = "reply is over the limit of " + std::to_string(t.request->limits_.maxBytes) + " bytes";
        else if (result != CURLE_OK)
            error = t.curlError[0] ? t.curlError : curl_easy_strerror(result);
        else if (status < 200 || status > 299)
            error = "HTTP status " + std::to_string(status);
        // The handle leaves the multi before it is freed, as curl requires, and the map entry goes
        // last because t refers into it.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        if (!error.empty()) t.body.clear();
        if (error.empty() && t.request->kind_ == HttpRequest::Kind::Image)
            decoder.post([request = t.request, status, body = std::move(t.body)](bool cancelled) mutable {
                request->finish(status, cancelled ? "cancelled at shutdown" : "", std::move(body));
            });
        else
            t.request->finish(status, std::move(error), std::move(t.body));
        transfers.erase(it);
    }

    void run() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                while (!queued.empty()) {
                    begin(std::move(queued.front()));
                    queued.pop_front();
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            // Handle and result are copied out as arguments, since removing the handle in end()
            // invalidates the message.
            while (CURLMsg* m = curl_multi_info_read(multi, &left))
                if (m->msg == CURLMSG_DONE) end(m->easy_handle, m->data.result);
            // Sleeps at most 200 ms. A wakeup sent before the poll begins still ends it at once,
            // so a request queued just after the lock was released is not delayed.
            curl_multi_poll(multi, nullptr, 0, 200, nullptr);
        }
        for (auto& [easy, t] : transfers) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            t.request->finish(0, "cancelled at shutdown", {});
        }
        transfers.clear();
    }
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
    // Started last, because run() uses multi straight away.
    impl_->worker = std::thread([this] { impl_->run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    curl_multi_wakeup(impl_->multi);
    // After the join nothing else touches multi or the queue, so what is left can be finished
    // without the lock. Pictures still waiting are cancelled later, when impl_ destroys the
    // decoder.
    impl_->worker.join();
    for (auto& request : impl_->queued) request->finish(0, "cancelled at shutdown", {});
    curl_multi_cleanup(impl_->multi);
    curl_global_cleanup();
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, HttpRequest::Kind kind, HttpLimits limits) {
    auto request = std::make_shared<HttpRequest>(std::move(url), kind, limits);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->queued.push_back(request);
    }
    curl_multi_wakeup(impl_->multi);
    return request;
}

}  // namespace engine
