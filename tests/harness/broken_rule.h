// Tests of a rule the caller must keep (core/contract.h). A checked build (debug, sanitizers)
// must stop on the broken rule with its message; a release build must refuse the call safely,
// log it and go on, which `refused` checks. The same test runs in both, each side where it
// applies:
//
//     expectBrokenRule("already has a parent", [&] { scene->addChild(a); },
//                      [&] { EXPECT_EQ(a->getParent(), p); });
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/contract.h"

// `text` as a pattern that matches itself.
inline std::string literalPattern(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// `rule` is part of the message the broken rule gives.
template <class Call, class Refused>
void expectBrokenRule(const std::string& rule, Call call, Refused refused) {
    if (stove::checkedBuild()) {
        // The death test runs the call in a child process of its own; this one goes on.
        EXPECT_DEATH(call(), "broken rule: .*" + literalPattern(rule));
    } else {
        call();
        refused();
    }
}
