#pragma once

#include "core/access/AccessGateError.hpp"
#include "core/access/DeviceOwnerAuthenticator.hpp"
#include "core/model/SecretItem.hpp"

#include <string>

// Decides whether an AI agent's access to a credential may go ahead, by the
// credential's policy. Approval of a `prompt` comes only from the device
// owner's local authentication; nothing else can approve or refuse for it.
namespace tovrin::LocalAccessGate {

// "allowed" for `allow`, "approved" for an approved `prompt`; AccessGateError
// otherwise. For `prompt` the calling thread blocks until the owner answers,
// without a time limit. The prompt's words are those of the owner check for
// revealing a secret: the desktop shows no text of the caller's.
std::string authorize(const std::string& targetName, const std::string& action,
                      AiAccessPolicy policy, DeviceOwnerAuthenticator& authenticator);

} // namespace tovrin::LocalAccessGate
