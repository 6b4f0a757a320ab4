// A text's lines, one after another, as views into it (no copy, no stream): the picture index and
// the manifest are read this way on the way to the first frame, where in the browser a stream
// over them costs more than the rest of the reading.
#pragma once

#include <string_view>

namespace stove {

class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    // The next line without its '\n' (a last line need not end in one); false after the last.
    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace stove
