/*
 * Delegates address normalization to the shared protocol header.
 */
#include "auth/email.h"

#include <dravik/protocol/email.h>

namespace dravik::server {

std::optional<std::string> normalizeEmail(std::string_view text)
{
    // Without the qualifier this would call itself endlessly.
    return protocol::normalizeEmail(text);
}

} // namespace dravik::server
