/*
 * Turns a control kind into a newly made control owned by the caller; the player index reaches
 * only the player and bot controls and is dropped for the rest.
 */
#include "pimlet/control/control_kind.h"

#include "pimlet/control/pimlet_control_bot.h"
#include "pimlet/control/pimlet_control_player.h"
#include "pimlet/control/pimlet_control_puppet.h"
#include "pimlet/control/pimlet_control_remote.h"

std::unique_ptr<Pimlet_control> make_control(Control_kind kind, int player_index) {
    switch (kind) {
        case Control_kind::PLAYER: return std::make_unique<Pimlet_control_player>(player_index);
        case Control_kind::PUPPET: return std::make_unique<Pimlet_control_puppet>();
        case Control_kind::REMOTE:
        case Control_kind::REMOTE_BOT: {
            auto remote = std::make_unique<Pimlet_control_remote>();
            // One class serves both remote kinds; this flag is what tells them apart afterwards.
            remote->is_remote_bot = kind == Control_kind::REMOTE_BOT;
            return remote;
        }
        case Control_kind::BOT: return std::make_unique<Pimlet_control_bot>(player_index);
        case Control_kind::INERT: break;
    }
    // INERT ends here, with the plain base control.
    return std::make_unique<Pimlet_control>();
}
