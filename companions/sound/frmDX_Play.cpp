#include "companions/sound/frmDX_Play.h"

#include <QMetaObject>

namespace lumidrax::tonkavu {

frmDX_Play::frmDX_Play() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DontShowOnScreen);
    // Called on the audio thread: only posts; the notifications are served here.
    player_.notificationPosted = [this] {
        QMetaObject::invokeMethod(
            this, [this] { player_.ServeNotifications(); }, Qt::QueuedConnection);
    };
}

// The device goes first, so that no notification is posted to a host being destroyed.
frmDX_Play::~frmDX_Play() { player_.UninitializeSound(); }

}  // namespace lumidrax::tonkavu
