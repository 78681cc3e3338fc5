#pragma once

#include <QStringView>

namespace dravik {

// Cuts the text of an event stream into lines (at LF, CR, or CR LF) and counts the lines
// that begin with "data:". Only the start of the current line is kept: what follows its
// first five characters cannot change the answer, so an endless line costs no memory.
class EventLineScanner {
public:
    static constexpr int kDecidingLength = 5; // "data:"

    // How many data lines ended within `text`.
    int feed(QStringView text);
    // The body ended: a last line without its line end still counts (0 or 1).
    int finish();
    void reset();

    // Characters held of the current line (never more than kDecidingLength).
    int held() const { return held_; }

private:
    int endLine();

    char16_t head_[kDecidingLength] = {};
    int held_ = 0;
    bool inLine_ = false;
    bool skipLf_ = false;
};

} // namespace dravik
