#include "AreaAverage.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "AreaColumns.h"
#include "AreaRecentTaps.h"
#include "AreaSumAcross.h"
#include "AreaSumDown.h"
#include "AreaTaps.h"
#include "AreaVectors.h"

namespace vcl {

namespace {

using area::AcrossPass;
using area::AreaTaps;
using area::ColumnTaps;
using area::Wide;

std::atomic<bool> g_wideAllowed{true};

bool ProcessorHasAvx2() {
#if QV_HAVE_AVX2_KERNELS
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

// Area average over the taps, separably: for each destination row the source rows it covers
// are summed down (whole runs of bytes at once), then the columns are summed across. Acc must
// hold 255 x srcCountX x srcCountY.
template <class Acc>
void AreaAverage(TBitmap& dst, const TBitmap& src, const AreaTaps& ty, const ColumnTaps<Acc>& columns, int x0, int y0, int y1) {
    if (ty.pixel.empty() || columns.span == 0) return;
    AcrossPass<Acc> across = area::PlainAcross<Acc>(columns.perColumn);
    void (*down)(Acc*, const std::uint8_t* const*, const Acc*, std::size_t, std::size_t) = &area::SumDown<Acc>;
#if QV_HAVE_AVX2_KERNELS
    if constexpr (sizeof(Acc) == 4) {
        if (WideVectorsInUse()) {
            across = area::WideAcross(columns.perColumn);
            down = &area::SumDownWide;
        }
    }
#endif
    const std::size_t span = columns.span;
    std::vector<Acc> sums(span + columns.Slack(), Acc(0));
    const std::vector<Acc> weightsY(ty.weight.begin(), ty.weight.end());
    std::vector<const std::uint8_t*> rows;
    area::QuotientFor quotientFor;
    // Taken on the first row written, so a copy that writes nothing detaches nothing.
    std::uint8_t* bits = nullptr;
    for (int y = y0; y < y1; ++y) {
        const int ry = y - y0;
        const int b = ty.start[ry], e = ty.start[ry + 1];
        if (b == e) continue;
        rows.clear();
        Acc weightY = 0;
        for (int j = b; j < e; ++j) {
            rows.push_back(src.ScanLine(ty.pixel[std::size_t(j)]) + std::size_t(columns.colLo) * 3);
            weightY += weightsY[std::size_t(j)];
        }
        down(sums.data(), rows.data(), weightsY.data() + b, rows.size(), span);
        if (!bits) bits = dst.Bits();
        across(sums.data(), columns, weightY, quotientFor, bits + std::size_t(y) * dst.RowBytes() + std::size_t(x0) * 3);
    }
}

}  // namespace

void AllowWideVectors(bool allowed) { g_wideAllowed = allowed; }

bool WideVectorsInUse() { return g_wideAllowed && ProcessorHasAvx2(); }

void AreaAverageCopy(TBitmap& dst, const TBitmap& src, const CopyAxis& ax, const CopyAxis& ay, int x0, int x1, int y0,
                     int y1) {
    thread_local area::RecentTaps recentX, recentY;
    const AreaTaps& tx = recentX.Get(ax, x0, x1, src.Width());
    const AreaTaps& ty = recentY.Get(ay, y0, y1, src.Height());
    // Sums reach 255 x srcCountX x srcCountY: 32 bits hold them for all but huge sources,
    // 64 bits for all but extents near the 32-bit coordinate range.
    const Wide covered = Wide(ax.srcCount) * ay.srcCount;
    if (covered < (Wide(1) << 24))
        AreaAverage<std::uint32_t>(dst, src, ty, recentX.Columns32(x1 - x0), x0, y0, y1);
    else if (covered < (Wide(1) << 56))
        AreaAverage<std::uint64_t>(dst, src, ty, ColumnTaps<std::uint64_t>(tx, x1 - x0), x0, y0, y1);
    else
        AreaAverage<unsigned __int128>(dst, src, ty, ColumnTaps<unsigned __int128>(tx, x1 - x0), x0, y0, y1);
}

}  // namespace vcl
