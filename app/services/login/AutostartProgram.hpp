#pragma once
// The program an autostart entry starts.

#include <QString>

namespace ovra::AutostartProgram {

// The AppImage when running from one; the program's bare name when that
// name, looked up on PATH, finds this very program (installed, wherever the
// prefix is, so that an update keeps working); otherwise this program's own
// path. `foundOnPath` is what PATH gives for "ovra" (empty for nothing).
QString choose(const QString& appImage, const QString& executable, const QString& foundOnPath);

// The choice for this process.
QString live();

}  // namespace ovra::AutostartProgram
