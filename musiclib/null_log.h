#pragma once
// A stream that swallows what is written to it: libopenmpt's log, which the
// library never shows. Its buffer is a base, so it exists before the stream.
#include <ostream>
#include <streambuf>

namespace quiltmark {

class NullLog : private std::streambuf, public std::ostream {
public:
    NullLog() : std::ostream(this) { }

protected:
    int overflow(int c) override { return c; }
};

} // namespace quiltmark
