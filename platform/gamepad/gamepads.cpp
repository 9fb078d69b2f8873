/*
 * Turns SDL controller events into pad input for PadKeys. Poll drains the matching events from
 * SDL's queue, opens and closes pads as they come and go, and passes button and axis changes on
 * with the caller's holders and key matrix. The list open_ ties each controller handle to its
 * instance id, the number under which later events and the PadKeys calls name that pad.
 */
#include "platform/gamepad/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace lumidrax {

static_assert(SDL_CONTROLLER_BUTTON_MAX == kPadButtonCount, "the pad map's buttons are SDL's");
static_assert(SDL_CONTROLLER_AXIS_MAX == kPadAxisCount, "the pad keys' axes are SDL's");

Gamepads::Gamepads() {
    // Set before SDL starts, since SDL reads it while starting: SIGINT and SIGTERM then keep the
    // program's own handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!available_) std::fprintf(stderr, "LUMIDRAX: no gamepads: %s\n", SDL_GetError());
    // Pads plugged in before the start arrive as "added" events at the first poll.
}

Gamepads::~Gamepads() {
    // Handles are closed while the subsystem still runs, and it is quit only if its start
    // succeeded.
    for (const OpenPad& pad : open_) SDL_GameControllerClose(pad.controller);
    if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Open(int deviceIndex, PadKeys& pads, KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix) {
    // The added event carries a device index, which can shift as pads come and go, so the lasting
    // instance id is looked up first. A pad that is already open stops here and is not opened
    // twice.
    const int instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(open_.begin(), open_.end(),
                    [instance](const OpenPad& p) { return p.instance == instance; }))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    open_.push_back({instance, controller});
    // What is held as the pad arrives sent no event: it acts at once too.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)))
            pads.SetInput(holders, keyMatrix, instance, button, true);
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
        pads.SetAxis(holders, keyMatrix, instance, axis,
                     SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis)));
}

void Gamepads::Poll(PadKeys& pads, KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix) {
    if (!available_) return;
    // SDL_PeepEvents does not gather device input itself, so without this pump the loop could find
    // nothing new.
    SDL_PumpEvents();
    // Only the joystick and game-controller events: others stay for whoever reads them.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which, pads, holders, keyMatrix); break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                const auto gone = std::find_if(open_.begin(), open_.end(), [&](const OpenPad& p) {
                    return p.instance == e.cdevice.which;
                });
                if (gone == open_.end()) break;
                // The handle is closed before erase drops its entry; after that the iterator is
                // invalid, so RemovePad takes the id from the event.
                SDL_GameControllerClose(gone->controller);
                open_.erase(gone);
                pads.RemovePad(holders, keyMatrix, e.cdevice.which);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                pads.SetInput(holders, keyMatrix, e.cbutton.which, e.cbutton.button,
                              e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                pads.SetAxis(holders, keyMatrix, e.caxis.which, e.caxis.axis, e.caxis.value);
                break;
            default: break;  // the joystick events beneath them
        }
    }
}

std::vector<std::string> Gamepads::Names() const {
    std::vector<std::string> names;
    for (const OpenPad& pad : open_) {
        const char* name = SDL_GameControllerName(pad.controller);
        names.emplace_back(name ? name : "Gamepad");
    }
    return names;
}

}  // namespace lumidrax
