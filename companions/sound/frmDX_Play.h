// The hidden host of tonkavu's sound output: it owns the player and brings
// the player's notifications from the audio thread onto the window thread.
#pragma once

#include <QWidget>

#include "companions/sound/DirectSoundPlay.h"

namespace lumidrax::tonkavu {

class frmDX_Play : public QWidget {
   public:
    frmDX_Play();
    ~frmDX_Play() override;

    DirectSoundPlay& Player() { return player_; }

   private:
    DirectSoundPlay player_;
};

}  // namespace lumidrax::tonkavu
