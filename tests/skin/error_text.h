#pragma once
// The message a call fails with, for comparing with the program's error texts.
#include "platform/error.h"

#include <string>

using namespace quiltmark;

// The BMP reader's refusal of a file it cannot read.
inline const std::string kInvalid = "Bitmap image is not valid";

// The message of the QuiltError that `f` throws, or "(no error)".
template <typename F>
std::string error_of(F&& f)
{
    try {
        f();
    } catch (const QuiltError& e) {
        return e.message().toStdString();
    }
    return "(no error)";
}
