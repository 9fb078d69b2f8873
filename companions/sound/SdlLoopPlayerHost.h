// The hidden host of tonkavu's sound output: it owns the player and brings
// the player's notifications from the audio thread onto the window thread.
#pragma once

#include <QWidget>

#include "companions/sound/SdlLoopPlayer.h"

namespace lumidrax::tonkavu {

class SdlLoopPlayerHost : public QWidget {
   public:
    SdlLoopPlayerHost();
    ~SdlLoopPlayerHost() override;

    SdlLoopPlayer& Player() { return player_; }

   private:
    SdlLoopPlayer player_;
};

}  // namespace lumidrax::tonkavu
