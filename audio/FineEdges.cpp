/*
 * Refines a bin-level edge by scanning the quarters of the three bins around it, forwards for an
 * onset and backwards for an end. Results are in bins with a fraction, and there is none if one of
 * those bins lacks detail or no quarter qualifies.
 */
#include "audio/FineEdges.h"

namespace {

constexpr int Quarters = BinDetail::Quarters;
// The quarter beside a found one must be at least this close to the threshold.
constexpr float NeighbourAllowanceDb = 6.0f;

float quarterAt(const AudioEnvelope& envelope, int quarterIndex)
{
    // Rounds down for negative indexes too: -1 is quarter 3 of bin -1, where plain division would
    // give bin 0.
    const int bin = quarterIndex >= 0 ? quarterIndex / Quarters : (quarterIndex - Quarters + 1) / Quarters;
    return envelope.quarterLevel(bin, quarterIndex - bin * Quarters);
}

bool detailed(const AudioEnvelope& envelope, int fromBin, int toBin)
{
    for (int bin = fromBin; bin <= toBin; ++bin)
        if (!envelope.detail(bin))
            return false;
    return true;
}

} // namespace

std::optional<double> fineOnsetBins(const AudioEnvelope& envelope, int onsetBin, float thresholdDb)
{
    if (!detailed(envelope, onsetBin - 1, onsetBin + 1))
        return std::nullopt;
    // For onsetBin 50 this tries quarters 196 to 207; a hit at 201 gives 50.25.
    for (int quarter = (onsetBin - 1) * Quarters; quarter < (onsetBin + 2) * Quarters; ++quarter) {
        if (quarterAt(envelope, quarter) >= thresholdDb
            && quarterAt(envelope, quarter + 1) >= thresholdDb - NeighbourAllowanceDb)
            return static_cast<double>(quarter) / Quarters;
    }
    return std::nullopt;
}

std::optional<double> fineEndBins(const AudioEnvelope& envelope, int endBin, float thresholdDb)
{
    if (!detailed(envelope, endBin - 2, endBin))
        return std::nullopt;
    // For endBin 80 this runs from quarter 323 down to 312. A hit at 318 gives 79.75, as the edge
    // lies after that quarter.
    for (int quarter = (endBin + 1) * Quarters - 1; quarter >= (endBin - 2) * Quarters; --quarter) {
        if (quarterAt(envelope, quarter) >= thresholdDb
            && quarterAt(envelope, quarter - 1) >= thresholdDb - NeighbourAllowanceDb)
            return static_cast<double>(quarter + 1) / Quarters;
    }
    return std::nullopt;
}
