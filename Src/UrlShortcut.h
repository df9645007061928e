#pragma once
// Desktop shortcut files beside the program ("play.url", "website.url"): an "[InternetShortcut]"
// section with a "URL=" line. Only web addresses are opened, by the desktop's own URL opener and
// without a shell, so a changed file cannot make the game run anything else.

#include "Core/Base/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace url
{
// The shortcut's address when it is an http or https address with no spaces or control
// characters whose host is not one of the names reserved for examples and tests (example.com,
// .example, .invalid, .test, localhost), which never lead anywhere; none for an empty, missing or
// other address.
std::optional<std::string> AddressOf(std::string_view text);

// Whether the shortcut file (found through the file manager) exists and names such an address.
bool NamesAddress(WStringView file);

// Opens the address of the shortcut file (found through the file manager) with the desktop's URL
// opener. A missing file, an empty address or a refused one is logged and opens nothing.
bool OpenShortcut(WStringView file);
} // namespace url
