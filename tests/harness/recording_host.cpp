/*
 * Keeps what the game asked of its host so a test can read it back; the overrides in the header
 * all feed add().
 */
#include "harness/recording_host.h"

#include <memory>

std::vector<std::string> RecordingHost::analytics() const {
    std::vector<std::string> out;
    for (const Record& r : calls_)
        if (r.call == Call::Analytics) out.push_back(r.text);
    return out;
}

// The banner state stays, since emptying the log hides nothing.
void RecordingHost::clear() {
    calls_.clear();
    counts_.fill(0);
}

void RecordingHost::add(Record r) {
    ++counts_[static_cast<size_t>(r.call)];
    if (r.call == Call::ShowBanner) bannerShown_ = true;
    if (r.call == Call::HideBanner) bannerShown_ = false;
    bool banner = r.call == Call::ShowBanner || r.call == Call::HideBanner;
    // Show, hide, hide leaves two records but a HideBanner count of two.
    if (banner && !calls_.empty() && calls_.back().call == r.call) return;
    calls_.push_back(std::move(r));
}

RecordingHost& installRecordingHost() {
    auto owned = std::make_unique<RecordingHost>();
    RecordingHost& recorder = *owned;
    setHost(std::move(owned));
    return recorder;
}
