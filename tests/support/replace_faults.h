// Data-file replacements that fail the way a folder turned read-only or a
// disk that starts failing makes them fail: at the final rename, after the
// scratch file was written. Installed through the core's replace seam for the
// helper's lifetime.
//
// Operations are counted from 1 in the order they happen. One operation is
// one replacement with all its attempts: a rewrite tries 1 + kReplaceRetries
// times before it gives up, and every attempt of a failing operation fails.
#pragma once

#include "console/core/files/csv.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ReplaceFaults {
public:
    // `fails(op, path)`: true makes operation `op`, which replaces `path`, fail.
    explicit ReplaceFaults(std::function<bool(int op, const std::string& path)> fails) : fails_(std::move(fails))
    {
        vanta::setReplaceFaultForTesting([this](const std::string& path) { return attempt(path); });
    }
    ~ReplaceFaults() { vanta::setReplaceFaultForTesting(nullptr); }
    ReplaceFaults(const ReplaceFaults&) = delete;
    ReplaceFaults& operator=(const ReplaceFaults&) = delete;

    // Every operation from the `n`th on fails: the folder turns read-only.
    static std::function<bool(int, const std::string&)> fromOn(int n)
    {
        return [n](int op, const std::string&) { return op >= n; };
    }
    // Only the `n`th operation fails: a passing fault.
    static std::function<bool(int, const std::string&)> only(int n)
    {
        return [n](int op, const std::string&) { return op == n; };
    }

    struct Done {
        std::string path;
        bool ok = false;
        bool operator==(const Done&) const = default;
    };
    // The operations so far, in order.
    const std::vector<Done>& log() const { return log_; }

private:
    bool attempt(const std::string& path)
    {
        // A replacement made once, without retries, that failed: the next
        // path begins a new operation.
        if (inOperation_ && path != path_)
            finish(false);
        if (!inOperation_) {
            inOperation_ = true;
            path_ = path;
            ++op_;
            failedAttempts_ = 0;
        }
        if (!fails_(op_, path)) {
            finish(true);
            return false;
        }
        if (++failedAttempts_ == 1 + vanta::kReplaceRetries)
            finish(false);
        return true;
    }
    void finish(bool ok)
    {
        log_.push_back({path_, ok});
        inOperation_ = false;
    }

    std::function<bool(int, const std::string&)> fails_;
    std::vector<Done> log_;
    int op_ = 0;
    bool inOperation_ = false;
    std::string path_;
    int failedAttempts_ = 0;
};

} // namespace testsupport
