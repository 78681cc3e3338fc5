/*
 * Counts "data:" lines in text that arrives in arbitrary pieces, carrying the unfinished line's
 * start from one feed to the next until finish or reset clears it.
 */
#include "core/sync/event_lines.h"

namespace dravik {

namespace {

constexpr char16_t kData[EventLineScanner::kDecidingLength] = {u'd', u'a', u't', u'a', u':'};

} // namespace

int EventLineScanner::feed(QStringView text)
{
    int lines = 0;
    for (QChar ch : text) {
        // The flag outlives the call, so a CR ending one piece and an LF opening the next make one
        // line end, not two.
        if (skipLf_) {
            skipLf_ = false;
            if (ch == u'\n')
                continue;
        }
        if (ch == u'\n') {
            lines += endLine();
        } else if (ch == u'\r') {
            lines += endLine();
            skipLf_ = true;
        } else {
            inLine_ = true;
            if (held_ < kDecidingLength)
                head_[held_++] = ch.unicode();
        }
    }
    return lines;
}

int EventLineScanner::finish()
{
    const int last = inLine_ ? endLine() : 0;
    reset();
    return last;
}

void EventLineScanner::reset()
{
    held_ = 0;
    inLine_ = false;
    skipLf_ = false;
}

int EventLineScanner::endLine()
{
    // A shorter line, such as "data", cannot match.
    bool data = held_ == kDecidingLength;
    for (int i = 0; data && i < kDecidingLength; ++i)
        data = head_[i] == kData[i];
    held_ = 0;
    inLine_ = false;
    return data ? 1 : 0;
}

} // namespace dravik
