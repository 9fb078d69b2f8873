#include "companions/sound/SdlLoopPlayerHost.h"

#include <QMetaObject>

namespace lumidrax::tonkavu {

SdlLoopPlayerHost::SdlLoopPlayerHost() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DontShowOnScreen);
    // Called on the audio thread: only posts; the notifications are served here.
    player_.notificationPosted = [this] {
        QMetaObject::invokeMethod(
            this, [this] { player_.ServeNotifications(); }, Qt::QueuedConnection);
    };
}

// The device goes first, so that no notification is posted to a host being destroyed.
SdlLoopPlayerHost::~SdlLoopPlayerHost() { player_.UninitializeSound(); }

}  // namespace lumidrax::tonkavu
