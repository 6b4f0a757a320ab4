// Contracts: the rules a caller must keep, of the engine (a node under two parents, a tick from
// inside a tick) or of the game's own constant tables. Breaking one is a programming error, never
// bad data: a checked build (a debug or a sanitizer build) stops on the spot with the rule named,
// where a debugger or the sanitizer's report shows the caller; a release build logs the same line
// and the caller carries on with its safe refusal, as a shipped game must.
//
//     if (child->getParent()) {
//         brokenRule("node: addChild of a node that already has a parent ignored");
//         return;
//     }
//
// Bad data from outside (a save, an input file, a call from the host, a missing picture) is no
// contract: it is repaired or refused with a log line, and never stops a build of any kind.
#pragma once

namespace stove {

// Whether this build stops on a broken rule (debug and sanitizer builds).
bool checkedBuild();

// A rule was broken: in a checked build writes "broken rule: <message>" to stderr and aborts;
// otherwise logs the message as a log line.
void brokenRule(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace stove
