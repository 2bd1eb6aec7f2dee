// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebStyleSheet.h"

namespace plimtok::server {

namespace {

// Under 600 px the table becomes one column: each row a block, each cell a
// line led by its column's name, so nothing is cut or scrolled sideways.
constexpr char StyleSheet[] = R"(body { font-family: sans-serif; margin: 0 auto; max-width: 60rem;
  padding: 0 1rem 2rem; color: #111; background: #fff; line-height: 1.4; }
header { padding: 0.75rem 0; border-bottom: 1px solid #999; }
a { color: #0645ad; }
a:focus, button:focus, input:focus { outline: 3px solid #f90; outline-offset: 1px; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 0.3rem 0.5rem; border-bottom: 1px solid #ccc; }
thead th { white-space: nowrap; }
tbody th, tbody td { overflow-wrap: anywhere; }
th[aria-sort] { background: #eef; }
.number { text-align: right; }
.fingerprint { font-family: monospace; font-size: 0.9em; }
form.search { margin: 1rem 0; display: flex; flex-wrap: wrap; gap: 0.5rem; align-items: center; }
nav.pages { margin: 1rem 0; display: flex; gap: 1rem; flex-wrap: wrap; }
dl.result dt { font-weight: bold; }
dl.result dd { margin: 0 0 0.5rem 0; overflow-wrap: anywhere; }
@media (max-width: 600px) {
  table, thead, tbody, tr, th, td { display: block; }
  thead tr { display: flex; flex-wrap: wrap; gap: 0.25rem 1rem; }
  thead th { border: 0; padding: 0.2rem 0; }
  tbody tr { border-bottom: 2px solid #999; padding: 0.4rem 0; }
  tbody td, tbody th, tbody td.number { border: 0; padding: 0.1rem 0; text-align: left; }
  tbody [data-label]::before { content: attr(data-label) ": "; font-weight: bold; }
}
)";

} // namespace

// The rules hang on names written elsewhere: form.search and nav.pages match the markup of
// showTablePage, and the narrow layout takes each cell's label from its data-label attribute. A
// class renamed on one side only loses its style, and a cell without the attribute shows no label.
HttpResponse sendStyleSheet() {
    // The literal is copied up to its terminating zero. A browser may reuse its copy for 3600
    // seconds without asking, so for an hour after a change new markup can meet the old sheet.
    return HttpResponse::bytes(200, QByteArray(StyleSheet), "text/css; charset=utf-8")
        .withHeader("Cache-Control", "max-age=3600");
}

} // namespace plimtok::server
