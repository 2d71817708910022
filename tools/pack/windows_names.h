#pragma once
// File names as Windows takes them: which names no Windows folder can hold, and
// when two names are one there (Windows' folders ignore letter case).
#include <QString>

namespace quiltmark {

// Why Windows cannot hold a file or folder named `name` (one path component), as
// a phrase that follows the name ("holds ':', which Windows does not allow in a
// file name"); empty when it can. Names are refused for the characters
// < > : " / \ | ? * and the control characters, for a dot or a space at the end
// (Windows drops them, so the name changes), for a device name (CON, PRN, AUX,
// NUL, COM0-9, LPT0-9, also with an extension: "con.xm"), and for bytes that are
// no UTF-8 text.
QString windows_name_problem(const QString& name);

// `name` as Windows compares names: letter by letter without regard to case.
// Two names with the same key are one file on Windows.
QString windows_name_key(const QString& name);

} // namespace quiltmark
