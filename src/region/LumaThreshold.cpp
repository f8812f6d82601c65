#include "LumaThreshold.h"

namespace qv {

const LumaThreshold::Terms& LumaThreshold::Table() {
    static const Terms terms = [] {
        Terms t;
        for (int v = 0; v < 256; ++v) {
            // The same operands as Luma: the double coefficient widened, times the channel value.
            t.red[v] = static_cast<long double>(0.299) * v;
            t.green[v] = static_cast<long double>(0.587) * v;
            t.blue[v] = static_cast<long double>(0.114) * v;
        }
        return t;
    }();
    return terms;
}

}  // namespace qv
