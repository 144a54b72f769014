#pragma once
// HTTP GET off the main thread. A request is started at once and polled: done() turns true on a later
// frame, and from then on the result fields are fixed. Downloads are untrusted: only http and https (for
// redirects too), at most 3 redirects, timeouts and a low-speed limit, a size cap counted as bytes
// arrive, TLS verified, any status other than 2xx an error. A failed request keeps no partial body.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Texture.h"

namespace engine {

struct HttpLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    // Slower than this many bytes per second for lowSpeedSeconds is a failure.
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 10;
    std::size_t maxBytes = 8u << 20;
    long maxRedirects = 3;
};

class HttpRequest {
public:
    enum class Kind { Text, Bytes, Image };

    HttpRequest(std::string url, Kind kind, HttpLimits limits) : url_(std::move(url)), kind_(kind), limits_(limits) {}

    const std::string& url() const { return url_; }
    bool done() const { return done_.load(std::memory_order_acquire); }
    // The fields below are read once done() is true.
    bool ok() const { return done() && error_.empty(); }
    const std::string& error() const { return error_; }
    long status() const { return status_; }  // 0 when no reply came
    const std::string& text() const { return text_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::shared_ptr<const Texture> texture() const { return texture_; }

private:
    friend class HttpClient;
    // Sets the result and then done(). A picture is decoded here, so for a picture it runs on the
    // decoder thread, never on the transfer worker.
    void finish(long status, std::string error, std::vector<std::uint8_t> body);

    const std::string url_;
    const Kind kind_;
    const HttpLimits limits_;
    std::atomic<bool> done_{false};
    long status_ = 0;
    std::string error_;
    std::string text_;
    std::vector<std::uint8_t> bytes_;
    std::shared_ptr<const Texture> texture_;
};

// The worker thread and its transfers, and the thread that decodes their pictures; one per process,
// started on first use.
class HttpClient {
public:
    static HttpClient& instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> get(std::string url, HttpRequest::Kind kind, HttpLimits limits = {});

private:
    HttpClient();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace http {
inline std::shared_ptr<HttpRequest> getText(std::string url, HttpLimits limits = {}) {
    return HttpClient::instance().get(std::move(url), HttpRequest::Kind::Text, limits);
}
inline std::shared_ptr<HttpRequest> getBytes(std::string url, HttpLimits limits = {}) {
    return HttpClient::instance().get(std::move(url), HttpRequest::Kind::Bytes, limits);
}
// The body decoded (JPEG or PNG) off the worker, so other transfers keep flowing while it decodes; done()
// turns true once the picture is decoded. A body that is no acceptable picture is an error.
inline std::shared_ptr<HttpRequest> getImage(std::string url, HttpLimits limits = {}) {
    return HttpClient::instance().get(std::move(url), HttpRequest::Kind::Image, limits);
}
}  // namespace http

}  // namespace engine
