#pragma once
// SIGTERM, SIGINT and SIGHUP during a headless run: the run stops at the end of the frame it is in, so
// that the recording and the trace are finished and the summary is printed, and the program then exits
// with 128 + the signal, as a shell reports a process the signal ended. The window's loop reads them too,
// and closes the window as the player would.
namespace Pellmora {

class StopSignals {
 public:
  StopSignals();   // catches the three from here on
  ~StopSignals();  // and gives them back their earlier handling
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, or 0.
  static int Caught();
};

}  // namespace Pellmora
