#pragma once
#include <functional>

namespace qv::assist {

// Whether the assistant may do two parts of its work at once, on two threads. On unless the
// program turns it off: quorvale-batch's cartoon workers each take one photo at a time on one
// core of their own. The results are the same either way.
void SetWorkInTwo(bool on);
// True when allowed and the caller is not itself one of two parts run at once.
bool WorkInTwo();
// Both parts, at once when WorkInTwo(), else the first and then the second.
void InTwo(const std::function<void()>& first, const std::function<void()>& second);

}  // namespace qv::assist
