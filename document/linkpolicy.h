// Which link targets the program lets the desktop open: web pages and mail, nothing that runs
// code or reaches into the user's files. A document's links become links only when they pass,
// and a click opens only what passes.
#pragma once

class QUrl;

namespace dapplex {

bool IsOpenableLink(const QUrl& url);

} // namespace dapplex
