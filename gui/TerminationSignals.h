// SIGTERM, SIGINT and SIGHUP end a program of ours as its window's close box
// does: settings are saved, its lock and shared blocks released.  LUMIDRAX,
// tonkavu and ORVELserial all hold one of these while their window is up.
//
//   CloseOnTerminationSignals closer(mainWindow);  // from here on
//   return app.exec();
//
// The signal handler only writes a byte to a pipe; the window thread reads
// it between two events, closes any modal box that would hold the close up,
// then closes the window.
#pragma once

#include <memory>

class QSocketNotifier;
class QWidget;

namespace lumidrax {

class CloseOnTerminationSignals {
   public:
    explicit CloseOnTerminationSignals(QWidget& window);
    // The signals' default action is back.
    ~CloseOnTerminationSignals();
    CloseOnTerminationSignals(const CloseOnTerminationSignals&) = delete;
    CloseOnTerminationSignals& operator=(const CloseOnTerminationSignals&) = delete;

   private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace lumidrax
