#pragma once
// Standard output, where the program's summary line and its help go: a write that fails (a pipe whose
// reader is gone, a full disk, a descriptor closed before the start) is reported, never lost unsaid.
#include <string_view>

namespace Pellmora {

// Once, first thing in main. A write to a pipe that nobody reads fails with EPIPE rather than killing the
// process, so a run still finishes its recording and trace; and a standard descriptor the program was
// started without is held on /dev/null, opened for reading, so that no file opened later (a trace) takes
// its number and gets the summary line, while a write to it still fails (EBADF).
void PrepareStandardStreams();

// Writes `text` to standard output and flushes it. On failure: one line on standard error naming `what`
// and the system's reason ("cannot write the summary line to standard output (Broken pipe)"), and false.
bool WriteStandardOutput(std::string_view text, std::string_view what);

}  // namespace Pellmora
