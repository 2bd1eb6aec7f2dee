// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

namespace plimtok::server {

// GET /style.css: the pages' one style sheet, the system's own fonts.
HttpResponse sendStyleSheet();

} // namespace plimtok::server
