// The gamepads and joysticks SDL2 knows as game controllers, found as they
// are plugged in and let go as they are pulled out.  Their events are read
// at the caller's pace (the frame end) and go to the pads' keys; SDL's
// background-events hint lets them arrive whatever window has the focus,
// and no SDL video is needed.
//
//   Gamepads gamepads;                              // SDL's game-controller part starts
//   gamepads.Poll(padKeys, holders, m.KeyMatrix);   // at each frame end
//   for (const std::string& name : gamepads.Names()) ...
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/pad_keys.h"

struct _SDL_GameController;

namespace lumidrax {

class Gamepads {
   public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // False when SDL's game-controller part could not start (the reason is on stderr).
    bool Available() const { return available_; }
    // Every event since the last call: pads plugged in are opened, pads
    // pulled out let go of their keys, buttons and axes move the keys.
    void Poll(PadKeys& pads, KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix);
    // The open pads' names, in the order they came.
    std::vector<std::string> Names() const;

   private:
    struct OpenPad {
        int instance;  // SDL's joystick instance id: the pad's events carry it
        _SDL_GameController* controller;
    };
    void Open(int deviceIndex, PadKeys& pads, KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix);

    bool available_ = false;
    std::vector<OpenPad> open_;
};

}  // namespace lumidrax
